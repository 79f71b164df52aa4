SELECT to_char(NORVA.SYSDATE(), 'YYYY-MM-DD"T"HH24:MI:SS') "Data",
       to_char((NORVA.SYSDATE() AT TIME ZONE current_setting('log_timezone')) AT TIME ZONE 'UTC',
               'YYYY-MM-DD"T"HH24:MI:SS') "Utc"
  FROM DUAL
