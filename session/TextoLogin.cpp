#include "session/TextoLogin.h"

namespace pe {

QString TextoLogin::valor(const QString& nome) const {
    for (const auto& [nomeLinha, valorLinha] : linhas_) {
        if (nomeLinha.compare(nome, Qt::CaseInsensitive) == 0)
            return valorLinha;
    }
    return {};
}

TextoLogin lerTextoLogin(const char* texto) {
    TextoLogin login;
    if (!texto)
        return login;
    const QString inteiro = QString::fromLocal8Bit(texto);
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
