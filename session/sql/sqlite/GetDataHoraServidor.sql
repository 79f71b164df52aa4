SELECT SYSDATE() "Data", strftime('%Y-%m-%dT%H:%M:%S', SYSDATE(), 'utc') "Utc" FROM DUAL
