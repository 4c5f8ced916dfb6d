#pragma once
// The database-path settings of this station in the machine-wide INI file,
// section "Configurações" (the user's own values over it, TIniComum), and the
// dialog over them.
#include <string>

#include "common/UnitMCaminhoBD.h"

namespace quarv {

// TipoServidor, db_Protocolo, NomeServidor, db_Porta, CaminhoBD,
// db_Username, db_Password (scrambled by the stored-text codec); every getter
// reads the file afresh and every setter writes it at once.
class TConfiguracaoCaminhoBDIni : public TConfiguracaoCaminhoBD {
public:
    // The machine-wide INI of the program, or another file (tests).
    explicit TConfiguracaoCaminhoBDIni(std::string arquivoIni = {});
    const std::string& ArquivoIni() const { return arquivo_; }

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
    void SetPassword(const std::string& v) override;

    // Whether the station has any location setting yet.
    bool Configurado() const;
    // A local database of this user (the first-use database): written to the
    // user's own values of the machine-wide settings whatever the rights on
    // the machine-wide file, so that it never becomes every user's database.
    void GravarBaseUsuario(const std::string& caminho);

private:
    std::string arquivo_;
};

class TFormCaminhoBD : public TFormMCaminhoBD {
public:
    explicit TFormCaminhoBD(ui::TComponent* AOwner);

    // The settings of this station, read without opening the dialog.
    static TConfiguracaoCaminhoBDIni& Configuracao();
    static std::string GetStringConnection() { return Configuracao().GetStringConnection(); }
    static std::string GetUsername() { return Configuracao().GetUsername(); }
    static std::string GetPassword() { return Configuracao().GetPassword(); }
};

}  // namespace quarv
