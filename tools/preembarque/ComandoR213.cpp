#include "tools/preembarque/ComandoR213.h"

#include "framework/Erros.h"
#include "module/TextoLogin.h"
#include "reports/DadosR213.h"
#include "reports/ExportaR213.h"
#include "session/Global_Library.h"

#include <QCommandLineParser>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace pe::ferramenta {

namespace {

void avisar(const QString& texto) {
    // One line, whatever the server's message holds.
    const QString linha = QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fputs(qUtf8Printable(QStringLiteral("preembarque r213: ") + linha + QLatin1Char('\n')),
               stderr);
}

double numero(const QCommandLineParser& parser, const QString& opcao) {
    bool ok = false;
    const qlonglong numero = parser.value(opcao).toLongLong(&ok);
    if (!ok) {
        throw Erro(
            QStringLiteral("--%1 não é um número inteiro: %2").arg(opcao, parser.value(opcao)));
    }
    return static_cast<double>(numero);
}

double numeroObrigatorio(const QCommandLineParser& parser, const QString& opcao) {
    if (!parser.isSet(opcao)) {
        throw Erro(QStringLiteral("falta --%1").arg(opcao));
    }
    return numero(parser, opcao);
}

QByteArray lerArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        throw Erro(
            QStringLiteral("não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
    }
    return arquivo.readAll();
}

void gravar(const QString& caminho, const QByteArray& conteudo) {
    if (caminho == QLatin1String("-")) {
        std::fwrite(conteudo.constData(), 1, static_cast<size_t>(conteudo.size()), stdout);
        std::fflush(stdout);
        return;
    }
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() ||
        !arquivo.commit()) {
        throw Erro(
            QStringLiteral("não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
    }
}

bool listaContem(const QList<r213::Linha>& linhas, const QString& coluna, double chave) {
    for (const r213::Linha& linha : linhas) {
        if (linha.valor(coluna).toDouble() == chave) {
            return true;
        }
    }
    return false;
}

int executar(const QStringList& argumentos) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Dados do R213 de um embarque, em JSON ou CSV."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("login"), QStringLiteral("Texto de login (linhas NOME=VALOR)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("empresa"), QStringLiteral("Código da empresa."), QStringLiteral("N")},
        {QStringLiteral("data"), QStringLiteral("Data de faturamento, DD/MM/AAAA."),
         QStringLiteral("data")},
        {QStringLiteral("destino"), QStringLiteral("Destino de abate."), QStringLiteral("N")},
        {QStringLiteral("pedido"), QStringLiteral("Pedido (0: todos)."), QStringLiteral("N"),
         QStringLiteral("0")},
        {QStringLiteral("json"), QStringLiteral("Grava JSON (- para a saída padrão)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("csv"), QStringLiteral("Grava CSV (- para a saída padrão)."),
         QStringLiteral("arquivo")},
    });
    QStringList semSubcomando = argumentos;
    if (semSubcomando.size() > 1) {
        semSubcomando.removeAt(1);
    }
    if (!parser.parse(semSubcomando)) {
        throw Erro(parser.errorText());
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw Erro(
            QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().first()));
    }
    const bool json = parser.isSet(QStringLiteral("json"));
    if (json == parser.isSet(QStringLiteral("csv"))) {
        throw Erro(QStringLiteral("use --json ARQUIVO ou --csv ARQUIVO (um dos dois)"));
    }
    if (!parser.isSet(QStringLiteral("login"))) {
        throw Erro(QStringLiteral("falta --login"));
    }

    r213::ParametrosR213 parametros;
    parametros.codigoEmpresa = numeroObrigatorio(parser, QStringLiteral("empresa"));
    if (!parser.isSet(QStringLiteral("data"))) {
        throw Erro(QStringLiteral("falta --data"));
    }
    parametros.data =
        QDate::fromString(parser.value(QStringLiteral("data")), QStringLiteral("dd/MM/yyyy"));
    if (!parametros.data.isValid()) {
        throw Erro(QStringLiteral("data inválida (use DD/MM/AAAA): %1")
                       .arg(parser.value(QStringLiteral("data"))));
    }
    parametros.idDestinoAbate = numeroObrigatorio(parser, QStringLiteral("destino"));
    parametros.sequencialPedido = numero(parser, QStringLiteral("pedido"));

    const QByteArray textoLogin = lerArquivo(parser.value(QStringLiteral("login")));
    const TextoLogin login = lerTextoLogin(textoLogin.constData());

    TGlobal_Library sessao;
    Conexao& conexao = sessao.DBXConnection();
    conexao.definirParametro(QStringLiteral("Database"),
                             login.valor(QStringLiteral("SERVER NAME")));
    conexao.definirParametro(QStringLiteral("User_Name"), login.valor(QStringLiteral("USER NAME")));
    conexao.definirParametro(QStringLiteral("Password"), login.valor(QStringLiteral("PASSWORD")));
    const QString empresaPadrao = login.valor(QStringLiteral("DEFAULT COMPANY"));
    if (empresaPadrao.isEmpty()) {
        conexao.removerParametro(QStringLiteral("DEFAULT COMPANY"));
    } else {
        conexao.definirParametro(QStringLiteral("DEFAULT COMPANY"), empresaPadrao);
    }
    conexao.abrir();

    if (!listaContem(r213::listaEmpresas(conexao), QStringLiteral("CODIGO_EMPRESA"),
                     parametros.codigoEmpresa)) {
        throw Erro(QStringLiteral("empresa desconhecida ou não permitida: %1")
                       .arg(parser.value(QStringLiteral("empresa"))));
    }
    if (!listaContem(r213::listaDestinos(conexao), QStringLiteral("ID_DESTINO_ABATE"),
                     parametros.idDestinoAbate)) {
        throw Erro(QStringLiteral("destino desconhecido: %1")
                       .arg(parser.value(QStringLiteral("destino"))));
    }

    r213::DadosR213 dados(conexao);
    const QList<r213::LinhaImpressa> linhas = dados.executar(parametros);
    if (linhas.isEmpty()) {
        avisar(QStringLiteral("nenhum embarque encontrado"));
    }
    if (json) {
        gravar(parser.value(QStringLiteral("json")), r213::paraJson(linhas).toJson());
    } else {
        gravar(parser.value(QStringLiteral("csv")), r213::paraCsv(linhas));
    }
    return 0;
}

} // namespace

int comandoR213(const QStringList& argumentos) {
    try {
        return executar(argumentos);
    } catch (const Erro& erro) {
        avisar(erro.mensagem());
    } catch (const std::exception& erro) {
        avisar(QString::fromLocal8Bit(erro.what()));
    }
    return 1;
}

} // namespace pe::ferramenta
