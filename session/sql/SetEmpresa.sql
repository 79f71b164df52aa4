SELECT set_empresa(:empresa, true)
