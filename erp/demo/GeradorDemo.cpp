/*
 * Fills the tables of a new database with invented plant data, repeatable from run to run. Gerador
 * registers the companies and products, then walks day by day through each company, from slaughter
 * to invoicing, handing rows to one Insercao per table, which writes them in batches. Its random
 * choices come from a single Sorteio, so adding, dropping or moving one draw changes all data
 * after it. Boxes wait in memory until invoicing has chosen their order items. gerarDadosDemo
 * wraps the whole run, statistics included, in one transaction.
 */
#include "erp/demo/GeradorDemo.h"

#include "base/Erros.h"
#include "erp/MensagemBanco.h"
#include "erp/criacao/CriacaoArquivo.h"

#include <QBuffer>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace pe::erp {

namespace {

// The plant's calendar: slaughter on day S, deboning and packing on S+1, invoicing on S+2.
const QDate kInicio(2026, 11, 30);

// Phase names handed to the progress callback, which is called with a phase, the steps done and
// their total.
const QString faseDados = QStringLiteral("gerando os dados de demonstração");
const QString faseEstatisticas = QStringLiteral("calculando as estatísticas");
// The scale counts weeks: a scale of 2 generates 14 slaughter days for each company.
constexpr int kDiasPorSemana = 7;

// Destinations. Animals that fail a stage are classified for the home market.
constexpr int kUniaoEuropeia = 1;
constexpr int kCotaHilton = 2;
constexpr int kChile = 3;
constexpr int kChina = 4;
constexpr int kMercadoInterno = 5;

// Every boxed product belongs to one of these two families. Family 3, registered in cadastros, has
// neither products nor production tables here.
constexpr int kFamiliaTraseiro = 1;
constexpr int kFamiliaDianteiro = 2;

// Products for whole quarters. They stay out of kProdutos, so embalar makes no boxes of them.
constexpr int kQuartoDianteiro = 901;
constexpr int kQuartoTraseiro = 902;

// Texts are UTF-8 literals and reach the database through texto(), which turns a null pointer into
// NULL.
struct Empresa {
    int codigo;
    const char* razaoSocial;
    const char* endereco;
    const char* numero;
    const char* bairro; // null: not registered
    const char* cep;
    const char* cidade;
    const char* uf;
    // Padded to four digits in the traceability code, so 337 appears there as 0337.
    int sif;
    // Drives the volume: the three companies add up to 1500 head a day, which makes 6000 quarters.
    int cabecasPorDia;
};

const std::array<Empresa, 3> kEmpresas = {{
    {1, "FRIGORÍFICO NORVA S.A.", "RODOVIA SP-333, KM 142", "S/N", "ZONA RURAL", "16370-000",
     "PROMISSÃO", "SP", 1234, 1000},
    {7, "NORVA CARNES LTDA", "AVENIDA DAS INDÚSTRIAS", "1500", nullptr, "14780-000", "BARRETOS",
     "SP", 337, 350},
    {112, "FRIGORÍFICO PARCEIRO DO NORTE LTDA", "RUA DO CURTUME", "88", "DISTRITO INDUSTRIAL",
     "78700-000", "RONDONÓPOLIS", "MT", 4507, 150},
}};

struct Produto {
    int sequencial;
    const char* codigo;
    const char* descricao;
    int familia;
    // Boxes per hundred head of one line. At a rate of 30, a line with 450 head yields 135 boxes.
    int caixasPorCemCabecas;
};

// The rates add up to 575 boxes per hundred head, 350 from the hind family and 225 from the front.
// A new product must also be put on an order of each line, or its boxes there all stay in stock.
const std::array<Produto, 20> kProdutos = {{
    {101, "1001", "PICANHA RESFRIADA", kFamiliaTraseiro, 30},
    {102, "1002", "ALCATRA", kFamiliaTraseiro, 40},
    {103, "1003", "CONTRAFILÉ", kFamiliaTraseiro, 50},
    {104, "1004", "FILÉ MIGNON", kFamiliaTraseiro, 25},
    {105, "1005", "COXÃO MOLE", kFamiliaTraseiro, 45},
    {106, "1006", "COXÃO DURO", kFamiliaTraseiro, 40},
    {107, "1007", "PATINHO", kFamiliaTraseiro, 35},
    {108, "1008", "LAGARTO", kFamiliaTraseiro, 20},
    {109, "1009", "MAMINHA", kFamiliaTraseiro, 15},
    {110, "1010", "FRALDINHA", kFamiliaTraseiro, 15},
    {111, "1011", "CAPA DE FILÉ", kFamiliaTraseiro, 15},
    {112, "1012", "MIOLO DA ALCATRA", kFamiliaTraseiro, 20},
    {201, "2001", "ACÉM", kFamiliaDianteiro, 50},
    {202, "2002", "PALETA", kFamiliaDianteiro, 45},
    {203, "2003", "PEITO", kFamiliaDianteiro, 30},
    {204, "2004", "CUPIM", kFamiliaDianteiro, 10},
    {205, "2005", "MÚSCULO DIANTEIRO", kFamiliaDianteiro, 25},
    {206, "2006", "PESCOÇO", kFamiliaDianteiro, 20},
    {207, "2007", "RAQUETE", kFamiliaDianteiro, 10},
    {208, "2008", "COSTELA DO DIANTEIRO", kFamiliaDianteiro, 35},
}};

// Sales orders of one invoicing day and one production line: destination and products. The
// EU line ships to two EU orders (the picanha in both) and one Hilton quota order; the other
// line ships to Chile and China.
struct OrdemDia {
    int destino;
    std::vector<int> produtos;
};

// Together the three orders cover all twenty products. Products 101 and 104 are on two of them, so
// faturar alternates their boxes between two order items.
const std::vector<OrdemDia>& ordensLinhaExportacaoUe() {
    static const std::vector<OrdemDia> ordens = {
        {kUniaoEuropeia,
         {101, 102, 103, 105, 106, 107, 108, 109, 110, 111, 112, 201, 202, 203, 204}},
        {kUniaoEuropeia, {101, 104, 205, 206, 207, 208}},
        {kCotaHilton, {104}},
    };
    return ordens;
}

// The lists hold 9 and 11 products with none in common, so an invoiced box of this line has just
// one order item to go to.
const std::vector<OrdemDia>& ordensLinhaMaturados() {
    static const std::vector<OrdemDia> ordens = {
        {kChile, {101, 102, 103, 104, 105, 109, 110, 111, 112}},
        {kChina, {106, 107, 108, 201, 202, 203, 204, 205, 206, 207, 208}},
    };
    return ordens;
}

// Same seed, same plant: a small xorshift generator, identical on every platform.
class Sorteio {
public:
    // The seed must not be zero: shifts and exclusive-ors of zero give zero, and every draw would
    // be 0.
    explicit Sorteio(std::uint64_t semente) : estado_(semente) {}
    std::uint64_t proximo() {
        estado_ ^= estado_ >> 12;
        estado_ ^= estado_ << 25;
        estado_ ^= estado_ >> 27;
        // The product only shapes the number returned, not the state. Unsigned arithmetic wraps at
        // 64 bits by the language's rules, which keeps the sequence equal everywhere.
        return estado_ * 2685821657736338717ULL;
    }
    // 0 .. limite-1
    int ate(int limite) { return static_cast<int>(proximo() % static_cast<std::uint64_t>(limite)); }
    // chance(25) is true for draws 0 to 24, that is 2.5% of the time. chance(0) is never true but
    // still consumes a draw.
    bool chance(int porMil) { return ate(1000) < porMil; }

private:
    std::uint64_t estado_;
};

// Inserts rows in batches of one prepared multi-row statement: one round trip per batch on
// PostgreSQL, one statement step per batch on SQLite.
class Insercao {
public:
    // Rows per full statement. The widest tables here have 10 columns, so one batch binds 1000
    // values; databases limit the parameters of a statement, so check that before raising this.
    static constexpr int kLote = 100;

    // On SQLite the schema names are further attachments of the same file: inside the one
    // transaction the rows go through the main database's own table names.
    Insercao(QSqlDatabase banco, const QString& tabela, const QStringList& colunas)
        : banco_(banco),
          tabela_(banco.driverName() == QLatin1String("QSQLITE") ? tabela.section('.', 1) : tabela),
          colunas_(colunas), cheia_(banco) {
        // The full-batch statement is prepared on construction, so the table must already exist.
        preparar(cheia_, kLote);
    }
    ~Insercao() = default;
    Insercao(const Insercao&) = delete;
    Insercao& operator=(const Insercao&) = delete;

    // Values come in the order of the column list and exactly as many. The batch is sent when the
    // count equals 100 rows precisely; a row with a value too many or too few would shift the
    // columns of those after it.
    void inserir(std::initializer_list<QVariant> valores) {
        for (const QVariant& v : valores)
            pendentes_.append(v);
        if (pendentes_.size() == kLote * colunas_.size())
            executar(cheia_);
    }

    // Writes what is left below a full batch. The destructor writes nothing, so rows are lost if
    // this is not called after the last inserir.
    void concluir() {
        if (pendentes_.isEmpty())
            return;
        // The remainder needs a statement of its own size: 12 pending values in 3 columns make one
        // of 4 rows.
        QSqlQuery parcial(banco_);
        preparar(parcial, static_cast<int>(pendentes_.size() / colunas_.size()));
        executar(parcial);
    }

private:
    void preparar(QSqlQuery& query, int linhas) {
        // For 2 columns and 3 rows the text ends in "VALUES (?,?), (?,?), (?,?)".
        const QString linha = QLatin1Char('(') +
                              QStringList(colunas_.size(), QStringLiteral("?")).join(',') +
                              QLatin1Char(')');
        const QString sql = QStringLiteral("INSERT INTO ") + tabela_ + QStringLiteral(" (") +
                            colunas_.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ") +
                            QStringList(linhas, linha).join(QStringLiteral(", "));
        if (!query.prepare(sql))
            throw Erro(tabela_ + QStringLiteral(": ") + mensagemDe(query.lastError()));
    }

    void executar(QSqlQuery& query) {
        // Bound by position, row after row, matching the order in which inserir appended them.
        // After exec Qt starts again at the first placeholder, so cheia_ serves batch after batch.
        for (const QVariant& v : std::as_const(pendentes_))
            query.addBindValue(v);
        if (!query.exec())
            throw Erro(tabela_ + QStringLiteral(": ") + mensagemDe(query.lastError()));
        // Emptied only after success; a failure throws and ends the generation.
        pendentes_.clear();
    }

    QSqlDatabase banco_;
    QString tabela_;
    QStringList colunas_;
    QSqlQuery cheia_;
    // The values of the waiting rows, end to end without row marks; inserir leaves fewer than
    // kLote rows here.
    QVariantList pendentes_;
};

// Dates go in as ISO text, such as "2026-11-30", the same for both databases.
QVariant data(const QDate& dia) {
    return dia.toString(Qt::ISODate);
}

QVariant texto(const char* valor) {
    return valor ? QVariant(QString::fromUtf8(valor)) : QVariant();
}

// A small logo of the company's own, stored as the ERP stores one: a bitmap file, for company 7
// behind the 8-byte prefix of some ERP versions. Drawn pixel by pixel: the creation runs without
// a display and needs no fonts.
QByteArray logotipoDemo(const Empresa& empresa) {
    constexpr int largura = 150;
    constexpr int altura = 100;
    // The last colour serves any company other than 1 and 7.
    const QRgb cor = empresa.codigo == 1   ? qRgb(139, 26, 26)
                     : empresa.codigo == 7 ? qRgb(31, 58, 104)
                                           : qRgb(46, 94, 46);
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x) {
            // Offsets from the centre of the image; y grows downwards, so a negative dy is the
            // upper half.
            const double dx = x - largura / 2.0;
            const double dy = y - altura / 2.0;
            const double raio = std::sqrt(dx * dx + dy * dy);
            const bool moldura = x < 6 || y < 6 || x >= largura - 6 || y >= altura - 6;
            // Two horns rising from the disc.
            const bool chifre = dy < -14 && dy > -44 && std::abs(std::abs(dx) - 34 + dy * 0.6) < 6;
            // A ring between radii 30 and 36 surrounds a paler disc of radius 24, with white
            // between them. The horns lean outwards as they rise: their middle is 46 pixels from
            // the axis at dy = -20 and 58 at dy = -40, mirrored by the absolute value of dx.
            if (moldura || chifre || (raio > 30 && raio < 36))
                imagem.setPixel(x, y, cor);
            else if (raio <= 24)
                imagem.setPixel(
                    x, y, qRgb(qRed(cor) / 2 + 110, qGreen(cor) / 2 + 110, qBlue(cor) / 2 + 110));
        }
    QByteArray bitmap;
    QBuffer saida(&bitmap);
    saida.open(QIODevice::WriteOnly);
    imagem.save(&saida, "BMP");
    if (empresa.codigo != 7)
        return bitmap;
    // Bytes 0 and 1 hold 1, bytes 2 and 3 hold 0x0100, and the last four the size of the bitmap
    // without this prefix, all little-endian whatever the host.
    QByteArray prefixo(8, '\0');
    qToLittleEndian<quint16>(1, prefixo.data());
    qToLittleEndian<quint16>(0x0100, prefixo.data() + 2);
    qToLittleEndian<qint32>(static_cast<qint32>(bitmap.size()), prefixo.data() + 4);
    return prefixo + bitmap;
}

// SIF, company and slaughter date: company 7 on 30/11/2026 gives "0337-007-301126".
QString codigoRastreabilidade(const Empresa& empresa, const QDate& abate) {
    return QStringLiteral("%1-%2-%3")
        .arg(empresa.sif, 4, 10, QLatin1Char('0'))
        .arg(empresa.codigo, 3, 10, QLatin1Char('0'))
        .arg(abate.toString(QStringLiteral("ddMMyy")));
}

// A stage value: the lot's destination while the animal passes, the home market when it fails,
// and now and then nothing recorded.
QVariant etapa(Sorteio& sorteio, const QVariant& anterior, int falhasPorMil, int nulosPorMil) {
    // Drawn before the pass or fail, so an animal may lose the record of a stage whatever the
    // stage before said.
    if (sorteio.chance(nulosPorMil))
        return {};
    // A missing earlier stage counts as a failure, so NULL is followed by the home market or
    // another NULL, never by the lot's destination. After a failure, later stages can only repeat
    // the home market or be NULL.
    if (anterior.isNull() || sorteio.chance(falhasPorMil))
        return kMercadoInterno;
    return anterior;
}

// Serves one run on empty tables: ids start at 1 in each object, so a second run over the same
// data would repeat them.
class Gerador {
public:
    // Each column list here fixes the order of values in every inserir on that member; change both
    // together. The constant seed makes all runs draw the same sequence.
    explicit Gerador(QSqlDatabase banco)
        : banco_(banco), sorteio_(0x5eedf00dULL),
          empresa_(banco, QStringLiteral("norva_fis.empresa"),
                   {"codigo_empresa", "razao_social", "endereco", "numero", "bairro", "cep",
                    "cidade", "uf", "sif", "logotipo"}),
          destino_(banco, QStringLiteral("norva_pec.destino_abate"),
                   {"id_destino_abate", "descricao", "tipo_destino"}),
          parametros_(banco, QStringLiteral("norva_pec.parametros"),
                      {"id_parametros", "codigo_empresa", "utiliza_desclassificacao_banda"}),
          familia_(banco, QStringLiteral("norva_pcp.familia"),
                   {"id_familia", "descricao", "referencia_rastreabilidade"}),
          linha_(banco, QStringLiteral("norva_pcp.linha_producao"),
                 {"id_linha_producao", "codigo_empresa", "descricao", "tipo_processo"}),
          produto_(banco, QStringLiteral("norva_ven.produto"),
                   {"sequencial_produto", "codigo_produto", "descricao", "especie_volume"}),
          ordemCompra_(banco, QStringLiteral("norva_pec.ordem_compra_gado"),
                       {"id_ordem_compra_gado", "codigo_empresa"}),
          loteAbate_(banco, QStringLiteral("norva_pec.lote_abate"),
                     {"id_lote_abate", "id_ordem_compra_gado", "id_destino_abate", "data"}),
          registro_(banco, QStringLiteral("norva_pec.registro_abate"),
                    {"id_registro_abate", "id_lote_abate", "codigo_empresa", "data_abate",
                     "procedencia_curral", "procedencia_calha", "procedencia_classfinal",
                     "procedencia_classfinal_b", "procedencia_final", "procedencia_final_b"}),
          loteEntrada_(banco, QStringLiteral("norva_pcp.lote_entrada"),
                       {"id_lote_entrada", "id_tabela_pcp", "id_item_tabela_pcp",
                        "id_item_pedido_lote", "sequencial_produto", "data_impressa", "peso"}),
          quarteio_(
              banco, QStringLiteral("norva_pcp.quarteio"),
              {"id_quarteio", "id_lote_entrada", "id_registro_abate", "tipo_peca", "data_estorno"}),
          tabela_(banco, QStringLiteral("norva_pcp.tabela_pcp"),
                  {"id_tabela_pcp", "id_linha_producao", "id_familia", "data_programacao",
                   "descricao"}),
          itemTabela_(banco, QStringLiteral("norva_pcp.item_tabela_pcp"),
                      {"id_item_tabela_pcp", "id_tabela_pcp", "data_abate", "rastreabilidade"}),
          ordemProducao_(banco, QStringLiteral("norva_pcp.ordem_producao"),
                         {"id_ordem_producao", "id_tabela_pcp"}),
          pesagem_(banco, QStringLiteral("norva_pec.pesagem_desossa"),
                   {"id_pesagem_desossa", "id_ordem_producao", "id_lote_entrada"}),
          pedido_(
              banco, QStringLiteral("norva_ven.pedido"),
              {"sequencial_pedido", "codigo_empresa", "data_faturamento", "sequencial_romaneio"}),
          ordemVenda_(banco, QStringLiteral("norva_ven.ordem_venda"),
                      {"id_ordem_venda", "id_destino_abate"}),
          itemPedido_(banco, QStringLiteral("norva_ven.item_pedido"),
                      {"sequencial_item_pedido", "sequencial_pedido", "id_ordem_venda",
                       "sequencial_produto"}),
          itemPedidoLote_(banco, QStringLiteral("norva_ven.item_pedido_lote"),
                          {"id_item_pedido_lote", "sequencial_item_pedido", "sequencial_produto"}) {
    }

    // Reference rows come first, then the days in order with all companies in each. Progress is
    // reported after a whole day, from 1 up to the number of days.
    void gerar(int escala, const AvisoProgresso& progresso) {
        cadastros();
        const int dias = escala * kDiasPorSemana;
        for (int dia = 0; dia < dias; ++dia) {
            for (const Empresa& empresa : kEmpresas)
                diaDeAbate(empresa, kInicio.addDays(dia));
            if (progresso)
                progresso(faseDados, dia + 1, dias);
        }
        // Every Insercao must be in this list, or its last rows never reach the database. Batches
        // fill at different speeds: four quarteio rows per animal complete one after 25 animals,
        // while registro_ needs 100. A row can therefore be written before the one it refers to,
        // which a foreign key checked at once would refuse.
        for (Insercao* insercao :
             {&empresa_, &destino_, &parametros_, &familia_, &linha_, &produto_, &ordemCompra_,
              &loteAbate_, &registro_, &loteEntrada_, &quarteio_, &tabela_, &itemTabela_,
              &ordemProducao_, &pesagem_, &pedido_, &ordemVenda_, &itemPedido_, &itemPedidoLote_})
            insercao->concluir();
    }

private:
    struct Animal {
        int id;
        int destinoLote;
    };

    // The ids written here must agree with the constants above and with the formulas of the daily
    // steps, which refer to them without looking them up.
    void cadastros() {
        for (const Empresa& e : kEmpresas) {
            empresa_.inserir({e.codigo, texto(e.razaoSocial), texto(e.endereco), texto(e.numero),
                              texto(e.bairro), texto(e.cep), texto(e.cidade), texto(e.uf), e.sif,
                              logotipoDemo(e)});
            parametros_.inserir({e.codigo, e.codigo, e.codigo == 1 ? "S" : "N"});
            linha_.inserir({e.codigo * 10 + 1, e.codigo, "DESOSSA 1 - EXPORTAÇÃO", "D"});
            linha_.inserir({e.codigo * 10 + 2, e.codigo, "DESOSSA 2 - MATURADOS", "M"});
        }
        destino_.inserir({kUniaoEuropeia, "UNIÃO EUROPEIA", "D"});
        destino_.inserir({kCotaHilton, "UE - COTA HILTON", "D"});
        destino_.inserir({kChile, "CHILE", "D"});
        destino_.inserir({kChina, "CHINA", "D"});
        destino_.inserir({kMercadoInterno, "MERCADO INTERNO", "D"});
        // Registered with type "C" where the others have "D", and never drawn by
        // sortearDestinoLote.
        destino_.inserir({9, "DESCARTE SANITÁRIO", "C"});
        familia_.inserir({kFamiliaTraseiro, "TRASEIRO", "TR"});
        familia_.inserir({kFamiliaDianteiro, "DIANTEIRO", "DI"});
        familia_.inserir({3, "PONTA DE AGULHA", "PA"});
        for (const Produto& p : kProdutos)
            produto_.inserir({p.sequencial, p.codigo, texto(p.descricao), "CX"});
        produto_.inserir({kQuartoDianteiro, "9001", "QUARTO DIANTEIRO", "PC"});
        produto_.inserir({kQuartoTraseiro, "9002", "QUARTO TRASEIRO", "PC"});
    }

    static bool linhaExportacaoUe(int destino) {
        return destino == kUniaoEuropeia || destino == kCotaHilton;
    }

    int sortearDestinoLote() {
        const int n = sorteio_.ate(100);
        if (n < 45)
            return kUniaoEuropeia;
        if (n < 55)
            return kCotaHilton;
        if (n < 70)
            return kChile;
        if (n < 85)
            return kChina;
        return kMercadoInterno;
    }

    // (line 1|2, family) -> production order or production table of the deboning day.
    using PorLinhaFamilia = std::map<std::pair<int, int>, int>;
    // Both maps have the same four keys: quarters are weighed against the production order, while
    // boxes refer to the table itself.
    struct TabelasDia {
        PorLinhaFamilia ordemDe, tabelaDe;
    };
    using Cabecas = std::array<int, 3>;                                // per line 1|2
    using CaixasDia = std::map<std::pair<int, int>, std::vector<int>>; // (line, product) -> boxes

    // One plant's day, in the order the plant works it: production tables, slaughter, packing,
    // invoicing, then the boxes written with the order item each went to.
    void diaDeAbate(const Empresa& empresa, const QDate& abate) {
        const QDate desossa = abate.addDays(1);
        const TabelasDia tabelas = tabelasDeProducao(empresa, desossa);
        const Cabecas cabecasLinha = abater(empresa, abate, tabelas.ordemDe);
        CaixasDia caixas =
            embalar(abate, codigoRastreabilidade(empresa, abate), tabelas.tabelaDe, cabecasLinha);
        // faturar has to finish first: a box is inserted once, with its order item already in the
        // row, and is not updated later.
        gravarCaixas(desossa, faturar(empresa, abate.addDays(2), caixas));
    }

    // Production tables of the deboning day: per line, one for each family.
    TabelasDia tabelasDeProducao(const Empresa& empresa, const QDate& desossa) {
        TabelasDia tabelas;
        for (int linha = 1; linha <= 2; ++linha) {
            for (int familia : {kFamiliaTraseiro, kFamiliaDianteiro}) {
                // Two lines by two families make four tables per company and day, each with one
                // production order.
                const int tabela = ++idTabela_;
                tabela_.inserir({tabela, empresa.codigo * 10 + linha, familia, data(desossa),
                                 QStringLiteral("DESOSSA %1 %2")
                                     .arg(linha)
                                     .arg(desossa.toString(QStringLiteral("dd/MM/yyyy")))});
                ordemProducao_.inserir({++idOrdemProducao_, tabela});
                tabelas.ordemDe[{linha, familia}] = idOrdemProducao_;
                tabelas.tabelaDe[{linha, familia}] = tabela;
            }
        }
        return tabelas;
    }

    // Slaughter: lots of about forty head, one purchase order each. Returns the head per line.
    Cabecas abater(const Empresa& empresa, const QDate& abate, const PorLinhaFamilia& ordemDe) {
        // Indexed by line number 1 or 2; position 0 stays unused.
        Cabecas cabecasLinha = {0, 0, 0};
        int restantes = empresa.cabecasPorDia;
        while (restantes > 0) {
            // Lots have 30 to 50 head, and the last one takes what is left: with 20 remaining it
            // has 20. The draw happens even then.
            const int cabecas = std::min(restantes, 30 + sorteio_.ate(21));
            restantes -= cabecas;
            // Drawn once per lot, so all its animals go to the same line, including those a later
            // stage sends to the home market.
            const int destino = sortearDestinoLote();
            ordemCompra_.inserir({++idOrdemCompra_, empresa.codigo});
            // The purchase order id is the one the line above has just advanced.
            loteAbate_.inserir({++idLoteAbate_, idOrdemCompra_, destino, data(abate)});
            const int linha = linhaExportacaoUe(destino) ? 1 : 2;
            cabecasLinha[linha] += cabecas;
            for (int i = 0; i < cabecas; ++i)
                animal(empresa, abate, idLoteAbate_, destino, linha, ordemDe);
        }
        return cabecasLinha;
    }

    // Packing: boxes of each product from its family's table, about 20 to 30 kg each.
    CaixasDia embalar(const QDate& abate, const QString& rastreabilidade,
                      const PorLinhaFamilia& tabelaDe, const Cabecas& cabecasLinha) {
        CaixasDia caixas;
        for (int linha = 1; linha <= 2; ++linha) {
            for (const Produto& produto : kProdutos) {
                // at() would throw on a missing key; tabelasDeProducao has filled every pair of
                // line and family used here.
                const int tabela = tabelaDe.at({linha, produto.familia});
                const int item = ++idItemTabela_;
                // Written for each product on each line, even when no box follows, which makes 40
                // rows per company and day.
                itemTabela_.inserir({item, tabela, data(abate), rastreabilidade});
                // Integer division drops the fraction: 450 head at a rate of 15 give 67 boxes, not
                // 67.5. A line without animals gives none.
                const int quantidade = cabecasLinha[linha] * produto.caixasPorCemCabecas / 100;
                for (int i = 0; i < quantidade; ++i) {
                    // Boxes and quarters share this counter because both are rows of lote_entrada.
                    caixas[{linha, produto.sequencial}].push_back(++idLoteEntrada_);
                    // Weight in whole grams, 20000 to 29999; gravarCaixas converts it to
                    // kilograms.
                    pendentesCaixa_.push_back({idLoteEntrada_, tabela, item, produto.sequencial,
                                               20000 + sorteio_.ate(10000)});
                }
            }
        }
        return caixas;
    }

    // Invoicing: most boxes of each line go to that line's orders, some stay in stock. Returns
    // the order item lot of each box that went.
    std::map<int, int> faturar(const Empresa& empresa, const QDate& faturamento,
                               CaixasDia& caixas) {
        // A box missing from this map stays in stock.
        std::map<int, int> itemPedidoLoteDaCaixa;
        for (int linha = 1; linha <= 2; ++linha) {
            // One number for the line's whole shipment, shared by all its orders of the day.
            const int romaneio = ++idRomaneio_;
            const auto& ordens = linha == 1 ? ordensLinhaExportacaoUe() : ordensLinhaMaturados();
            std::map<int, std::vector<int>> itensDoProduto; // product -> order item lots
            for (const OrdemDia& ordem : ordens) {
                const int pedido = ++idPedido_;
                pedido_.inserir({pedido, empresa.codigo, data(faturamento), romaneio});
                ordemVenda_.inserir({++idOrdemVenda_, ordem.destino});
                for (int produto : ordem.produtos) {
                    // The order item takes the sales order opened just above, and the lot below
                    // takes this item; the counters must advance in this sequence.
                    itemPedido_.inserir({++idItemPedido_, pedido, idOrdemVenda_, produto});
                    itemPedidoLote_.inserir({++idItemPedidoLote_, idItemPedido_, produto});
                    itensDoProduto[produto].push_back(idItemPedidoLote_);
                }
            }
            // The map iterates in ascending product number, so the draws below fall on the same
            // boxes in every run.
            for (const auto& [produto, itens] : itensDoProduto) {
                const std::vector<int>& doProduto = caixas[{linha, produto}];
                for (std::size_t i = 0; i < doProduto.size(); ++i)
                    if (!sorteio_.chance(150))
                        itemPedidoLoteDaCaixa[doProduto[i]] = itens[i % itens.size()];
            }
        }
        return itemPedidoLoteDaCaixa;
    }

    void gravarCaixas(const QDate& desossa, const std::map<int, int>& itemPedidoLoteDaCaixa) {
        for (const Caixa& caixa : pendentesCaixa_) {
            // Not found means not invoiced: the order item lot is written as NULL.
            const auto item = itemPedidoLoteDaCaixa.find(caixa.id);
            loteEntrada_.inserir(
                {caixa.id, caixa.tabela, caixa.item,
                 item == itemPedidoLoteDaCaixa.end() ? QVariant() : QVariant(item->second),
                 caixa.produto, data(desossa), caixa.gramas / 1000.0});
        }
        // The next company's day starts with an empty list; boxes left here would be inserted
        // again with the same ids.
        pendentesCaixa_.clear();
    }

    void animal(const Empresa& empresa, const QDate& abate, int lote, int destino, int linha,
                const std::map<std::pair<int, int>, int>& ordemDe) {
        const int id = ++idRegistro_;
        // Each stage is derived from the one before it, so a failure carries on down the chain.
        // The first cannot be NULL, because its chance of that is 0.
        const QVariant curral = etapa(sorteio_, destino, 25, 0);
        const QVariant calha = etapa(sorteio_, curral, 15, 3);
        const QVariant classfinal = etapa(sorteio_, calha, 20, 3);
        // In 60% of the animals the B value is left NULL. Otherwise it starts from the A value, so
        // the two can differ only when the B side fails or the A value is missing.
        const QVariant classfinalB =
            sorteio_.chance(600) ? QVariant() : etapa(sorteio_, classfinal, 20, 0);
        // Follows classfinal and not its B value, so a failure of the B side alone does not reach
        // this stage.
        const QVariant final = etapa(sorteio_, classfinal, 15, 3);
        const QVariant finalB = sorteio_.chance(600) ? QVariant() : etapa(sorteio_, final, 15, 0);
        registro_.inserir({id, lote, empresa.codigo, data(abate), curral, calha, classfinal,
                           classfinalB, final, finalB});

        // Four quarters: front and hind of each half carcass, each weighed into deboning the
        // next day unless the quartering was reversed.
        for (int lado = 0; lado < 2; ++lado) {
            for (int familia : {kFamiliaDianteiro, kFamiliaTraseiro}) {
                const int quarto = ++idLoteEntrada_;
                // About 3 quarters in 1000. A reversed one keeps its entry and its quarteio row
                // but gets no weighing.
                const bool estornado = sorteio_.chance(3);
                // A quarter has no production table, table item or order item, hence the three
                // NULLs. It weighs 55.000 to 79.999 kg.
                loteEntrada_.inserir(
                    {quarto, QVariant(), QVariant(), QVariant(),
                     familia == kFamiliaDianteiro ? kQuartoDianteiro : kQuartoTraseiro, data(abate),
                     (55000 + sorteio_.ate(25000)) / 1000.0});
                // The reversal date, one day after slaughter, is the mark of a reversed quarter;
                // NULL means it stands.
                quarteio_.inserir({++idQuarteio_, quarto, id,
                                   familia == kFamiliaDianteiro ? "DI" : "TR",
                                   estornado ? data(abate.addDays(1)) : QVariant()});
                if (!estornado)
                    pesagem_.inserir({++idPesagem_, ordemDe.at({linha, familia}), quarto});
            }
        }
    }

    // A box held back until faturar has decided its order item, since the insertion needs that
    // value.
    struct Caixa {
        int id;
        int tabela;
        int item;
        int produto;
        int gramas;
    };

    QSqlDatabase banco_;
    Sorteio sorteio_;
    Insercao empresa_, destino_, parametros_, familia_, linha_, produto_, ordemCompra_, loteAbate_,
        registro_, loteEntrada_, quarteio_, tabela_, itemTabela_, ordemProducao_, pesagem_, pedido_,
        ordemVenda_, itemPedido_, itemPedidoLote_;
    // Holds the boxes of one company's day at a time: filled by embalar, emptied by gravarCaixas.
    std::vector<Caixa> pendentesCaixa_;
    // The last id used in each table. Counters are advanced before use and run on through
    // companies and days without being reset.
    int idTabela_ = 0, idOrdemProducao_ = 0, idOrdemCompra_ = 0, idLoteAbate_ = 0, idRegistro_ = 0,
        idLoteEntrada_ = 0, idQuarteio_ = 0, idPesagem_ = 0, idItemTabela_ = 0, idRomaneio_ = 0,
        idPedido_ = 0, idOrdemVenda_ = 0, idItemPedido_ = 0, idItemPedidoLote_ = 0;
};

} // namespace

// Opens no transaction itself, so the caller decides what is undone together with the data.
void gerarDadosDemoNaTransacao(QSqlDatabase banco, int escala, const AvisoProgresso& progresso) {
    if (escala < 1)
        throw Erro(QStringLiteral("escala inválida: %1").arg(escala));
    // The generator is a temporary: its prepared statements are gone before the statistics run.
    Gerador(banco).gerar(escala, progresso);
    if (progresso)
        progresso(faseEstatisticas, 0, 1);
    // Fresh statistics: without them the planner joins these volumes blindly. On SQLite the
    // schemas are the main file attached again, so the main database holds them all.
    QSqlQuery analise(banco);
    const bool sqlite = banco.driverName() == QLatin1String("QSQLITE");
    if (!analise.exec(sqlite ? QStringLiteral("ANALYZE main") : QStringLiteral("ANALYZE")))
        throw Erro(mensagemDe(analise.lastError()));
    if (progresso)
        progresso(faseEstatisticas, 1, 1);
}

// A failure anywhere, the statistics included, rolls back every row, so the database keeps no
// partial data.
void gerarDadosDemo(QSqlDatabase banco, int escala, const AvisoProgresso& progresso) {
    emUmaTransacao(
        banco, [&] { gerarDadosDemoNaTransacao(banco, escala, progresso); });
}

// Company 1, invoicing date and destination. The slaughter behind it is the third day of the first
// week, so this shipment is generated at any scale accepted.
EmbarqueDemo embarqueDemo() {
    // Slaughter on 02/12/2026, deboning on the 3rd, invoicing to the EU on the 4th.
    return {1, kInicio.addDays(4), kUniaoEuropeia};
}

} // namespace pe::erp
