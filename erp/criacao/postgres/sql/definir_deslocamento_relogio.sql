UPDATE norva.relogio SET deslocamento_segundos = :segundos
