UPDATE relogio SET deslocamento_segundos = :segundos
