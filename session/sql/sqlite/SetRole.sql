SELECT set_role_norva_user(:senha)
