#pragma once
// Creating a database all or nothing. A new SQLite file is built under a temporary name in its
// own folder, readable by its owner only, and takes its name only once complete; a failure
// leaves nothing behind, and Ctrl-C or SIGTERM during it neither; what a killed creation left
// is removed by the next one. Creations of the same file by several processes are serialised.

#include <QLockFile>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

namespace pe::erp {

class RemocaoAoInterromper;

// Holds the creation lock of the file `caminho` (the file "caminho.lock") while it lives. When
// another process holds it, says so on standard error and waits for it to end.
class TravaCriacao {
public:
    explicit TravaCriacao(const QString& caminho);
    ~TravaCriacao();
    TravaCriacao(const TravaCriacao&) = delete;
    TravaCriacao& operator=(const TravaCriacao&) = delete;

private:
    QLockFile trava_;
    std::unique_ptr<RemocaoAoInterromper> remocao_;
};

// Creates the SQLite database `caminho` (which must not exist): `preencher` receives the owner's
// connection to the new, still unnamed file. Throws pe::Erro, with nothing left on disk, when
// any step fails. The caller holds the TravaCriacao of `caminho`.
void criarArquivoSqlite(const QString& caminho,
                        const std::function<void(QSqlDatabase banco)>& preencher);

// Runs `passos` in one transaction of `banco`: either all of it stays or none of it does.
void emUmaTransacao(QSqlDatabase banco, const std::function<void()>& passos);

} // namespace pe::erp
