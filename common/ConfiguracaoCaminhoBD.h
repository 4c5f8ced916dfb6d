#pragma once
// Where a station finds its database: the location settings (server kind,
// protocol, server, port, file or alias, credentials) and the connection
// string built from them; this station's are kept in the machine-wide INI
// file, section "Configurações" (the user's own values over it, TIniComum).
// The dialogs that edit them are UnitMCaminhoBD and UnitCaminhoBD.
#include <string>

#include "platform/rtl/Exception.h"

namespace quarv {

// The machine-wide settings are there but cannot be read (its message says
// why and where).
class EConfiguracaoIlegivel : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

enum TTipoServidorBD { tsLocal = 0, tsRemoto = 1, tsMultiplo = 2 };
enum TProtocoloBD { pbLocal = 0, pbTCPIP = 1, pbNetBEUI = 2, pbSPX = 3 };

// The dialog's settings, readable without opening it. The base answers the
// defaults; a descendant reads and writes its store.
class TConfiguracaoCaminhoBD {
public:
    virtual ~TConfiguracaoCaminhoBD() = default;
    virtual int GetTipoServidor() const = 0;
    virtual std::string GetNomeServidor() const = 0;
    virtual std::string GetCaminhoBD() const = 0;
    virtual std::string GetPorta() const { return "3050"; }
    virtual int GetProtocolo() const { return pbTCPIP; }
    virtual std::string GetUsername() const { return UsuarioPadrao(); }
    virtual std::string GetPassword() const { return SenhaPadrao(); }
    virtual void SetTipoServidor(int) {}
    virtual void SetNomeServidor(const std::string&) {}
    virtual void SetCaminhoBD(const std::string&) {}
    virtual void SetPorta(const std::string&) {}
    virtual void SetProtocolo(int) {}
    virtual void SetUsername(const std::string&) {}
    virtual void SetPassword(const std::string&) {}

    // "localhost[/port]:path", "server[/port]:path", "\\server\path", the
    // path alone, or empty when the settings name no single database.
    std::string GetStringConnection() const;

    // The database user and password of the installation (build settings).
    static std::string UsuarioPadrao();
    static std::string SenhaPadrao();
};

// The connection string of the settings (the table of server kinds and
// protocols).
std::string MontarStringConexao(int tipoServidor, int protocolo, const std::string& servidor,
                                const std::string& porta, const std::string& caminho);

// A database password as the settings keep it and back: sealed with the
// installation's key (common/Credenciais.h); an older value of the
// stored-text codec still reads (its bare scrambled bytes written as
// Windows-1252 characters, or "B" and Base64) and is sealed at its next save.
std::string GuardarSenhaBanco(const std::string& senha);
std::string AbrirSenhaBanco(const std::string& guardada);

// TipoServidor, db_Protocolo, NomeServidor, db_Porta, CaminhoBD,
// db_Username, db_Password (GuardarSenhaBanco); every getter
// reads the file afresh and every setter writes it at once.
class TConfiguracaoCaminhoBDIni : public TConfiguracaoCaminhoBD {
public:
    // The machine-wide INI of the program, or another file (tests).
    explicit TConfiguracaoCaminhoBDIni(std::string arquivoIni = {});
    // The settings of another program of the maker ("QUARVERP"): its
    // machine-wide INI with this user's values over it.
    static TConfiguracaoCaminhoBDIni DoPrograma(std::string programa);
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
    // The machine-wide file these settings are read from, under the user's.
    std::string ArquivoDaMaquina() const;
    // Raises EConfiguracaoIlegivel, naming the file and what was found, when
    // the machine-wide file is there but holds settings that cannot be read:
    // the file refused to this account, written in UTF-16, or the location
    // keys under a section other than "Configurações".
    void ConferirArquivoDaMaquina() const;
    // The location settings of this one (server kind, protocol, server, port,
    // path) written into the user's own values of these settings, as the
    // first start of a program that works beside another copies them.
    void GravarUsuarioDe(const TConfiguracaoCaminhoBD& origem);
    // A local database of this user (the first-use database): written to the
    // user's own values of the machine-wide settings whatever the rights on
    // the machine-wide file, so that it never becomes every user's database.
    void GravarBaseUsuario(const std::string& caminho);

private:
    std::string arquivo_, programa_;
};

// The settings of this station, read without opening the dialog.
TConfiguracaoCaminhoBDIni& ConfiguracaoCaminhoBD();

}  // namespace quarv
