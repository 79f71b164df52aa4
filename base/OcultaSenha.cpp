#include "base/OcultaSenha.h"

#include <QRegularExpression>

namespace pe {

namespace {

const QString mascara = QStringLiteral("****");

// [scheme:]//user:PASSWORD@ : the password ends at the first "@" (a raw "@" in it must be
// percent-encoded to be an address at all).
const QRegularExpression
    enderecoComSenha(QStringLiteral(R"(((?:[A-Za-z][A-Za-z0-9+.-]*:)?//[^\s/@:]*:)[^\s@]*@)"));

// password=VALUE, senha=VALUE, PASSWORD=VALUE, ... up to a space, ";", "&" or a quote.
const QRegularExpression
    parametroSenha(QStringLiteral(R"(\b(password|passwd|pwd|senha)(\s*=\s*)([^\s;&'"]+))"),
                   QRegularExpression::CaseInsensitiveOption);

QChar em(const QString& texto, qsizetype posicao) {
    return posicao >= 0 && posicao < texto.size() ? texto.at(posicao) : QChar();
}

// Whether the known password, found between `antes` and `depois`, stands there as a value: a
// segment of a path or of an address ("/x/", "/x@"), an assignment ("=x" at a value's end) or a
// quoted echo. Between blanks, or after "/" in a sentence, it is a word and stays.
bool comoValor(QChar antes, QChar depois) {
    const bool fimDeValor = depois.isNull() || depois.isSpace() || depois == u';' ||
                            depois == u'&' || depois == u',' || depois == u')';
    if (antes == u'/' || antes == u':')
        return depois == u'/' || depois == u'@';
    if (antes == u'=')
        return fimDeValor;
    if (antes == u'"' || antes == u'\'')
        return depois == antes;
    return false;
}

} // namespace

QString ocultarSenhas(const QString& texto, const QString& senha) {
    QString resultado = texto;
    resultado.replace(enderecoComSenha, QStringLiteral("\\1") + mascara + QLatin1Char('@'));
    resultado.replace(parametroSenha, QStringLiteral("\\1\\2") + mascara);
    if (senha.isEmpty())
        return resultado;
    for (qsizetype i = resultado.indexOf(senha); i >= 0;) {
        if (comoValor(em(resultado, i - 1), em(resultado, i + senha.size()))) {
            resultado.replace(i, senha.size(), mascara);
            i = resultado.indexOf(senha, i + mascara.size());
        } else {
            i = resultado.indexOf(senha, i + 1);
        }
    }
    return resultado;
}

} // namespace pe
