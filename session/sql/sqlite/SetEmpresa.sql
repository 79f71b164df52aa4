SELECT set_empresa(:empresa)
