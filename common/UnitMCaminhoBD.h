#pragma once
// Where a station finds its database: the location settings (server kind,
// protocol, server, port, file or alias, credentials), the connection string
// built from them, and the base of the dialog that edits them.
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
}  // namespace ui

namespace quarv {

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

// "Banco de dados": edits the settings; OK writes them in order (kind,
// protocol, server, port, path, user, password).
class TFormMCaminhoBD : public ui::TForm {
public:
    TFormMCaminhoBD(ui::TComponent* AOwner, TConfiguracaoCaminhoBD& configuracao);

    ui::TComboBox* cbTipoServidor;
    ui::TComboBox* cbProtocolo;
    ui::TLabel* lbProtocolo;
    ui::TLabel* lbServidor;
    ui::TEdit* edServidor;
    ui::TLabel* lbCaminho;
    ui::TEdit* edCaminho;
    ui::TButton* btProcurar;
    ui::TLabel* lbPorta;
    ui::TEdit* edPorta;
    ui::TLabel* lbUsuario;
    ui::TEdit* edUsuario;
    ui::TLabel* lbSenha;
    ui::TEdit* edSenha;
    ui::TButton* btOK;
    ui::TButton* btCancelar;

    TConfiguracaoCaminhoBD& Configuracao() const { return config_; }
    // Shows or hides the fields for the chosen kind and protocol.
    void AtualizarVisibilidade();

private:
    void FormCreate();
    void Procurar();
    void Confirmar();
    TConfiguracaoCaminhoBD& config_;
};

}  // namespace quarv
