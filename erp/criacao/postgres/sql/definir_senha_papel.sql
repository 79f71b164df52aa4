SELECT norva_seg.definir_senha_papel(:senha)
