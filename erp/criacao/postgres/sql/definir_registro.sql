SELECT set_config('log_statement', :log_statement, true),
       set_config('log_min_duration_statement', :log_min_duration_statement, true),
       set_config('log_min_error_statement', :log_min_error_statement, true)
