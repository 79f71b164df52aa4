#pragma once
// The daily notification log: folder "LogPDV" beside the process's executable, one file a day
// named prefix + yymmdd + ".txt", lines ending in CR LF, always appended.

#include "base/Erros.h"

#include <QDateTime>
#include <QString>

namespace pe {

// The log folder of this process: escolherPastaLog() for the folder of its executable
// (/proc/self/exe).
QString pastaLog();

// "LogPDV/" inside `pastaExecutavel` when it can be created and written there; otherwise (an
// installed program, whose folder its users cannot write) pastaEstadoLog().
QString escolherPastaLog(const QString& pastaExecutavel);

// The user's state folder for the log: $XDG_STATE_HOME/preembarque/LogPDV/, by default
// ~/.local/state/preembarque/LogPDV/.
QString pastaEstadoLog();

// Appends `msg` to the day's file of `pasta` for the moment `agora`: a message containing
// "INICIO" as it is, one containing "FIM" as it is followed by an empty line, any other
// behind the date and time "dd/mm/yyyy hh:mm:ss - " (the locale's date and time separators).
// A folder that cannot be created writes nothing; every other failure throws
// ErroEntradaSaida.
void gravarNotificacao(const QString& pasta, const QDateTime& agora, const QString& msg,
                       const QString& nome);

} // namespace pe
