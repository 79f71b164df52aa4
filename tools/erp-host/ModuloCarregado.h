#pragma once
// libpreembarque.so loaded with dlopen, its exports resolved by name, as the ERP does it. The
// destructor ends the module as the ERP does: LibExit, then unload.

#include <QString>

#include <cstdint>

namespace erphost {

class ModuloCarregado {
public:
    // Throws std::runtime_error with dlopen's message when the module cannot be loaded or lacks
    // one of DBSyncXE, SetEmpresa and LibExit.
    explicit ModuloCarregado(const QString& caminho);
    ~ModuloCarregado();
    ModuloCarregado(const ModuloCarregado&) = delete;
    ModuloCarregado& operator=(const ModuloCarregado&) = delete;

    QString caminho() const { return caminho_; }
    void DBSyncXE(const QByteArray& textoLogin);
    void SetEmpresa(double codigo);
    // Whether this build of the module exports the report window.
    bool temRelatorio() const { return relatorio_ != nullptr; }
    void Ex_F_RControlePreEmbarqueV3(bool modal);
    void LibExit();
    bool encerrado() const { return encerrado_; }

private:
    QString caminho_;
    void* biblioteca_ = nullptr;
    void (*dbSync_)(std::int32_t, std::int32_t, const char*) = nullptr;
    void (*setEmpresa_)(double) = nullptr;
    void (*libExit_)() = nullptr;
    void (*relatorio_)(std::int32_t, std::uint8_t) = nullptr;
    bool encerrado_ = false;
};

} // namespace erphost
