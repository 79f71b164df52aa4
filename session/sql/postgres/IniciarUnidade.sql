SELECT norva.iniciar_unidade(:desafio, :resposta, :empresa)
