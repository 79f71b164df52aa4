SELECT set_nls_parameters()
