SELECT norva_seg.criar_usuario(:nome, :verificador)
