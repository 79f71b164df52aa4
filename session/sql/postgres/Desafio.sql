SELECT desafio, sal FROM norva.desafio()
