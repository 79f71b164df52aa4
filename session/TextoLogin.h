#pragma once
// The login text handed over by the host: NAME=VALUE lines in the locale's 8-bit encoding,
// ending at the first zero byte. Lines end at CR LF, a lone CR or a lone LF; the name is
// everything before the first "=", the value everything after it; nothing is trimmed. Names
// are matched without regard to letter case and the first line with a name wins; lines
// without "=" are ignored.

#include <QList>
#include <QPair>
#include <QString>

namespace pe {

class TextoLogin {
public:
    // The value of the first line named `nome`; empty when no line has that name.
    QString valor(const QString& nome) const;

private:
    friend TextoLogin lerTextoLogin(const char* texto);
    QList<QPair<QString, QString>> linhas_;
};

// A null pointer reads as an empty text.
TextoLogin lerTextoLogin(const char* texto);

} // namespace pe
