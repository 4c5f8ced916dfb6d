#pragma once
// Where the ore-intake program finds its two databases: one settings file
// (the program's machine-wide INI path with "Vovozez" replaced by "QUARV",
// the user's layer over it); its own database under section "Vovozez", the
// business-management one under the business program's "Configurações" or
// under keys of its own.
#include <string>

#include "common/UnitMCaminhoBD.h"
#include "platform/rtl/IniFile.h"

namespace quarv::vovozez {

inline constexpr const char* SecaoVovozez = "Vovozez";
inline constexpr const char* SecaoConfiguracoesQuarv = "Configurações";
inline constexpr const char* MsgAcessoMultiplo =
    "Módulo incompatível com acesso múltiplo a banco de dados. Verifique a configuração.";

// The program's settings file: its machine-wide INI path (and the user's
// layer over it) with every "Vovozez" below the maker's folder replaced by
// "QUARV", ignoring case.
std::string SubstituirNomePrograma(const std::string& caminho);
std::string ArquivoIniVovozez();
std::string ArquivoIniVovozezUsuario();

// Own database: keys of section "Vovozez".
class TConfiguracaoBDVovozez : public TConfiguracaoCaminhoBD {
public:
    explicit TConfiguracaoBDVovozez(rtl::TCustomIniFile& ini) : ini_(ini) {}
    int GetTipoServidor() const override;
    std::string GetNomeServidor() const override;
    std::string GetCaminhoBD() const override;
    std::string GetPorta() const override;
    int GetProtocolo() const override;
    std::string GetUsername() const override;
    std::string GetPassword() const override;
    void SetTipoServidor(int v) override;
    void SetNomeServidor(const std::string& v) override;
    void SetCaminhoBD(const std::string& v) override;
    void SetPorta(const std::string& v) override;
    void SetProtocolo(int v) override;
    void SetUsername(const std::string& v) override;
    // The key is removed; a password other than the default is written back
    // scrambled.
    void SetPassword(const std::string& v) override;

private:
    rtl::TCustomIniFile& ini_;
};

// Business-management database: section "Configurações" while
// "UsarConfiguracoesQUARV" holds, else keys of its own in "Vovozez" with the
// chosen database's name as suffix. Server type 2 shows MsgAcessoMultiplo
// each time it is read (and then names no database).
class TConfiguracaoBDQuarv : public TConfiguracaoCaminhoBD {
public:
    TConfiguracaoBDQuarv(rtl::TCustomIniFile& ini, std::string nomeBase) : ini_(ini), base_(std::move(nomeBase)) {}
    bool UsarConfiguracoesQuarv() const;
    int GetTipoServidor() const override;
    std::string GetNomeServidor() const override;
    std::string GetCaminhoBD() const override;
    std::string GetPorta() const override;
    int GetProtocolo() const override;
    std::string GetUsername() const override;
    std::string GetPassword() const override;
    // Written only while the program's own keys are used: server type,
    // server name and path (port, protocol, user and password stay as set
    // by hand).
    void SetTipoServidor(int v) override;
    void SetNomeServidor(const std::string& v) override;
    void SetCaminhoBD(const std::string& v) override;
    // The key name with the chosen database's suffix ("CaminhoBDQUARV.MATRIZ").
    std::string Chave(const std::string& nome) const;

private:
    std::string secao() const;
    std::string chaveLida(const std::string& propria, const std::string& quarv) const;
    rtl::TCustomIniFile& ini_;
    std::string base_;
};

}  // namespace quarv::vovozez
