#pragma once
// The login text handed over by the host: NAME=VALUE lines in UTF-8, ending at the first zero
// byte. Lines end at CR LF, a lone CR or a lone LF; the name is everything before the first "=",
// the value everything after it; nothing is trimmed. Names are matched without regard to letter
// case and the first line with a name wins; lines without "=" are ignored. A text longer than a
// login file may be, or with a line that is not UTF-8 (a Latin-1 password would fail as a wrong
// one), is refused whole.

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

// A null pointer reads as an empty text. Throws pe::Erro, in one line, for a text of more than
// limiteArquivoLogin bytes (read no further) or one not in UTF-8 (naming the line).
TextoLogin lerTextoLogin(const char* texto);

} // namespace pe
