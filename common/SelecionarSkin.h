#pragma once
// "Selecionar skin": the ".skn" files of "Skins/" of the user's data folder
// and of those the install put beside the program, applied at once when
// clicked; the skin download from the maker's link list (into the user's
// "Skins/"); and the download (into the user's data folder) and start of the
// remote-support tool.
//
// The maker's link list is the INI text at "/ws/links.txt" of the maker's web
// services (ServicosFabricante), sections [Skins] and [TeamViewer] with "URL"
// and "CRC32" (upper-case hexadecimal, at least 6 digits). A file downloaded
// from it is kept or started only when its CRC is exactly the listed one and
// its detached signature ("<URL>.sig", kept as "<file>.sig") checks against
// the update routine's key (Atualizador); a skin archive is extracted inside
// "Skins/" only.
#include <functional>
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TLabel;
class TListBox;
}  // namespace ui

namespace quarv {

// The skin engine the dialog drives (the main data module's).
struct TSkinData {
    std::function<void(const std::string& arquivo)> Carregar;   // loads and activates
    std::function<void()> Desativar;
};

// The programs' skin engine: a skin file is the style sheet the windows are
// drawn with; deactivated, they are drawn plain.
TSkinData MotorSkinJanelas();

// The "URL" and "CRC32" of a section of the maker's link list; raises
// "Erro ao obter os parâmetros do servidor" when the CRC is empty.
struct TLinkFabricante {
    std::string URL, CRC32;
};
TLinkFabricante LerLinkFabricante(const std::string& Secao);

class TFProgresso;
// Downloads the link's file and its signature into Destino (the progress
// window, shown on the first report, follows the bytes; its stop cancels).
// Raises "Erro no download do arquivo. Tente novamente", leaving nothing at
// Destino, unless the file has the listed CRC and a valid signature.
void BaixarArquivoFabricante(const TLinkFabricante& Link, const std::string& Destino, TFProgresso* Progresso);
// Whether the file exists with the listed CRC and a valid signature.
bool ArquivoFabricanteValido(const std::string& Arquivo, const std::string& CRC32);

class TFormSelecionarSkin : public ui::TForm {
public:
    explicit TFormSelecionarSkin(ui::TComponent* AOwner = nullptr);
    ui::TListBox* lbSkins = nullptr;
    ui::TCheckBox* cbAtivarSkins = nullptr;
    ui::TLabel* lblDownload = nullptr;
    ui::TButton* btnOk = nullptr;
    ui::TButton* btnCancelar = nullptr;

    void SetSkinData(TSkinData Valor) { FSkinData = std::move(Valor); }
    bool AtivarSkins() const;
    void SetAtivarSkins(bool Valor);
    std::string SkinSelecionada() const;
    void SetSkinSelecionada(const std::string& Valor);

    // The ".skn" files of "Skins/" (names only).
    void CarregarSkins();
    void SkinClicada();
    void AtivarClicado();
    // "Fazer download de skins".
    void FazerDownload();

private:
    void aplicarSelecionada();
    TSkinData FSkinData;
};

// "S&kin...": the dialog on the per-database settings (defaults from
// "Configurações"); "OK" writes "Skin" and "AtivarSkins" of the database's
// section.
void SelecionarSkin(TSkinData SkinData);

// The remote-support tool: the machine-wide INI, section "ServicosWeb", names
// its file in the user's data folder ("SuporteRemoto", default "SuporteRemoto")
// and the support telephone of the confirmation ("TelefoneSuporte").
std::string ArquivoSuporteRemoto();
// "Ativar acesso remoto...": confirms, downloads when needed and starts it.
void AtivarSuporteRemoto();

}  // namespace quarv
