#pragma once
// The archive's folder as an auditor must be able to trust it: only regular files inside it, never
// reached through a link, in folders that no other user can change, written by one run at a time.

#include <QByteArray>
#include <QString>

namespace pe::arquivo {

// What a path inside the archive is, looked at without following a link.
enum class TipoEntrada { Ausente, Regular, Pasta, Link, Especial };
TipoEntrada tipoEntrada(const QString& caminho);

// Refuses (pe::Erro naming the folder and why) a folder that is a link, is no folder, belongs to
// another user, or that others may write into without the sticky bit: anyone who can change it
// could swap a sheet for a link to another file.
void conferirPasta(const QString& caminho);

// Creates `relativa` under `raiz` one folder at a time, each checked as conferirPasta does.
void criarPastas(const QString& raiz, const QString& relativa);

// The SHA-256 (lower-case hex) of a regular file, opened without following a link and without
// waiting on a device; empty when it is anything else or cannot be read.
QByteArray sha256Regular(const QString& caminho);

// A path of a manifest that stays inside the archive's folder: relative, without "..".
bool caminhoInterno(const QString& caminho);

// The run's claim on the folder, held while it lives: a second run on the same folder is refused
// with pe::Erro saying so. On a folder where nothing can be written (read-only media) there is
// nothing to claim: the run goes on and fails only if it must write.
class TravaPasta {
public:
    explicit TravaPasta(const QString& pasta);
    ~TravaPasta();
    TravaPasta(const TravaPasta&) = delete;
    TravaPasta& operator=(const TravaPasta&) = delete;
    bool somenteLeitura() const { return descritor_ < 0; }

    static const QString nomeArquivo; // inside the folder, never listed in the manifest

private:
    int descritor_ = -1;
};

} // namespace pe::arquivo
