SELECT norva.set_empresa(:empresa, true)
