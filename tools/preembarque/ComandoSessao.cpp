#include "tools/preembarque/ComandoSessao.h"

#include "framework/Erros.h"
#include "module/TextoLogin.h"
#include "session/Consulta.h"
#include "session/Global_Library.h"
#include "session/Lookups.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

namespace pe::ferramenta {

namespace {

void avisar(const QString& texto) {
    std::fprintf(
        stderr, "preembarque session: %s\n",
        QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' ')).toLocal8Bit().constData());
}

int abrirSessao(const QString& arquivoLogin) {
    QFile arquivo(arquivoLogin);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(
            QStringLiteral("não foi possível ler %1: %2").arg(arquivoLogin, arquivo.errorString()));
    const QByteArray texto = arquivo.readAll();
    const TextoLogin login = lerTextoLogin(texto.constData());

    TGlobal_Library sessao;
    definirGlobal_Library(&sessao);
    struct Limpeza {
        ~Limpeza() { definirGlobal_Library(nullptr); }
    } limpeza;
    Conexao& conexao = sessao.DBXConnection();
    conexao.definirParametro(QStringLiteral("Database"),
                             login.valor(QStringLiteral("SERVER NAME")));
    conexao.definirParametro(QStringLiteral("User_Name"), login.valor(QStringLiteral("USER NAME")));
    conexao.definirParametro(QStringLiteral("Password"), login.valor(QStringLiteral("PASSWORD")));
    const QString empresa = login.valor(QStringLiteral("DEFAULT COMPANY"));
    if (empresa.isEmpty())
        conexao.removerParametro(QStringLiteral("DEFAULT COMPANY"));
    else
        conexao.definirParametro(QStringLiteral("DEFAULT COMPANY"), empresa);
    conexao.abrir();

    Consulta usuario =
        Consulta::doRecurso(conexao, QStringLiteral("/session"), QStringLiteral("UsuarioSessao"));
    usuario.executar();
    const QString nome = usuario.proxima() ? usuario.valor(0).toString() : QString();
    const int codigo = GetEmpresaAtual();
    const QDateTime relogio = deDiasDelphi(GetDataHoraServidor());
    const QString saida = QStringLiteral("user=%1\nempresa=%2\nservidor=%3\n")
                              .arg(nome, QString::number(codigo),
                                   relogio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    std::fputs(saida.toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace

int comandoSessao(const QStringList& argumentos) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Abre a sessão do texto de login e mostra o usuário, a empresa e o relógio "
                       "do servidor."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("login"), QStringLiteral("texto de login (linhas NOME=VALOR)"),
                      QStringLiteral("ARQUIVO")});
    try {
        if (!parser.parse(argumentos.mid(1)))
            throw Erro(parser.errorText());
        if (parser.isSet(QStringLiteral("help"))) {
            std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
            return 0;
        }
        if (!parser.isSet(QStringLiteral("login")))
            throw Erro(QStringLiteral("uso: preembarque session --login ARQUIVO"));
        return abrirSessao(parser.value(QStringLiteral("login")));
    } catch (const Erro& erro) {
        avisar(erro.mensagem());
    } catch (const std::exception& erro) {
        avisar(QString::fromLocal8Bit(erro.what()));
    }
    return 1;
}

} // namespace pe::ferramenta
