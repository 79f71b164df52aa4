#include "session/TextoLogin.h"

#include "base/Erros.h"
#include "session/ArquivoLogin.h"

#include <QStringDecoder>

#include <cstring>

namespace pe {

namespace {

// The text as UTF-8; the first line that is not names itself (line ends are the same bytes in
// UTF-8 and in the 8-bit encodings, so the count holds either way).
QString decodificar(QByteArrayView bytes) {
    qsizetype numero = 1;
    for (qsizetype inicio = 0; inicio <= bytes.size(); ++numero) {
        qsizetype fim = inicio;
        while (fim < bytes.size() && bytes[fim] != '\r' && bytes[fim] != '\n')
            ++fim;
        QStringDecoder utf8(QStringConverter::Utf8);
        static_cast<void>(QString(utf8.decode(bytes.sliced(inicio, fim - inicio))));
        if (utf8.hasError())
            throw Erro(QStringLiteral("O texto de login não está em UTF-8 na linha %1; grave-o "
                                      "em UTF-8.")
                           .arg(numero));
        inicio = fim + 1;
        if (fim < bytes.size() && bytes[fim] == '\r' && inicio < bytes.size() &&
            bytes[inicio] == '\n')
            ++inicio;
    }
    return QString::fromUtf8(bytes);
}

} // namespace

QString TextoLogin::valor(const QString& nome) const {
    for (const auto& [nomeLinha, valorLinha] : linhas_)
        if (nomeLinha.compare(nome, Qt::CaseInsensitive) == 0)
            return valorLinha;
    return {};
}

TextoLogin lerTextoLogin(const char* texto) {
    TextoLogin login;
    if (!texto)
        return login;
    // Never read past the limit: a host may hand over any amount.
    const size_t tamanhoTexto = ::strnlen(texto, limiteArquivoLogin + 1);
    if (tamanhoTexto > size_t(limiteArquivoLogin))
        throw Erro(QStringLiteral("O texto de login tem mais de %1 KiB e não foi lido.")
                       .arg(limiteArquivoLogin / 1024));
    const QString inteiro = decodificar(QByteArrayView(texto, qsizetype(tamanhoTexto)));
    const qsizetype tamanho = inteiro.size();
    qsizetype inicio = 0;
    while (inicio < tamanho) {
        qsizetype fim = inicio;
        while (fim < tamanho && inteiro[fim] != u'\r' && inteiro[fim] != u'\n')
            ++fim;
        const QStringView linha = QStringView(inteiro).mid(inicio, fim - inicio);
        const qsizetype igual = linha.indexOf(u'=');
        if (igual >= 0)
            login.linhas_.append({linha.left(igual).toString(), linha.mid(igual + 1).toString()});
        inicio = fim + 1;
        if (fim < tamanho && inteiro[fim] == u'\r' && inicio < tamanho && inteiro[inicio] == u'\n')
            ++inicio;
    }
    return login;
}

} // namespace pe
