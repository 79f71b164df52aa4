#pragma once
// The audit archive of a period: every R213 sheet as a PDF and its JSON under
// DIR/<company>/<yyyy-mm-dd>/R213_<company>_<yyyymmdd>_<destination>.{pdf,json}, then
// DIR/SHA256SUMS and DIR/MANIFESTO.json describing only the files that are whole. A run again
// keeps each file whose checksum matches the manifest and writes only what is missing.

#include "reports/EmbarquesR213.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace pe {
class TGlobal_Library;
}

namespace pe::arquivo {

struct PedidoArquivo {
    QString pasta;
    QDate de;
    QDate ate;
    std::optional<double> empresa; // only this company
    std::optional<double> destino; // only this destination
};

// "1/2026-12-04/R213_1_20261204_1", relative to the archive's folder, without extension.
QString nomeFolha(const r213::EmbarqueR213& embarque);

struct ResultadoArquivo {
    int folhas = 0;   // sheets of the period
    int gravadas = 0; // written by this run
    int mantidas = 0; // kept whole from an earlier run
    bool interrompido = false;
};

// Called before each sheet (k from 1); returning true stops the run after the last whole sheet.
using AvisoFolha = std::function<void(int k, int total, const r213::EmbarqueR213& embarque)>;
using Interromper = std::function<bool()>;

// Writes the archive on `sessao`'s connection, as the only writer of its folder (a second run is
// refused), only regular files inside it and never through a link, in folders only this user may
// change. An earlier manifest is untrusted: a sheet is kept only where its files are regular files
// inside the folder that match it, and its entry is recomputed from them. A run with nothing to
// write changes nothing. A failure still leaves the manifest of the sheets already whole, then
// propagates. A company logo that cannot be used is told to `avisarLogo`
// once, and its sheets print without it.
ResultadoArquivo arquivarPeriodo(TGlobal_Library& sessao, const PedidoArquivo& pedido,
                                 const AvisoFolha& aviso, const Interromper& interromper,
                                 const std::function<void(const QString&)>& avisarLogo = {});

struct Divergencia {
    // Link and Especial: a listed path that is a link, or a device, FIFO or folder, never read.
    enum Tipo { Alterado, Faltando, ForaDoManifesto, Link, Especial } tipo;
    QString caminho; // relative to the archive's folder
};

struct ResultadoVerificacao {
    int folhas = 0;
    int arquivos = 0; // files the manifest lists
    QList<Divergencia> divergencias;
};

// Recomputes every checksum of the archive in `pasta` against its manifest, and looks for
// files the manifest does not list. Throws pe::Erro when there is no readable manifest.
ResultadoVerificacao verificarArquivo(const QString& pasta);

} // namespace pe::arquivo
