SELECT current_setting('log_statement'), current_setting('log_min_duration_statement'),
       current_setting('log_min_error_statement')
