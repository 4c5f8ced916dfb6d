/*
 * Declares a window that keeps one TFrameDisplayMesa per table in a scroll box, plus the two
 * dialogs it leans on. Each frame pairs its own TMesa state with a TDMMesa, and the frame's
 * commands work on that pair. The start dialog hands its answers back through const accessors, and
 * the number of tables accepted in the settings dialog decides how many frames exist.
 */
#pragma once
// The dining room: one tile per table, refreshed every 30 seconds (also
// while the window is hidden), from which services are started, edited,
// closed or discarded and tables marked unavailable; the start dialog and
// the tables' settings.
#include <string>
#include <vector>

#include "business/sales/MesasClasses.h"
#include "framework/UnitMDialogo.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
// The classes appear here only as pointers, so declarations are enough; code that uses a widget
// includes its header, as the tests do with Menus.h and Spin.h.
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TEditNumero;
class TGroupBox;
class TLabel;
class TMaskEdit;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TScrollBox;
class TSpinEdit;
class TTimer;
}  // namespace ui

namespace quarv {

class TDMMesa;
class TFrameFiltroVendedor;
class TframeFiltroProduto;

class TFrameDisplayMesa : public ui::TFrame {
public:
    TFrameDisplayMesa(ui::TComponent* AOwner, int Numero, db::TIBDatabase* bd = nullptr);
    ~TFrameDisplayMesa() override;

    // Hands out the frame's own state, not a copy: a change through this reference changes the
    // tile, and the reference ends with the frame.
    TMesa& Mesa() { return FMesa; }
    TDMMesa& DM() { return *FDM; }
    // Reloads the table and redraws it.
    void Update();
    // Redraws it from the table as loaded.
    void Mostrar();

    ui::TPanel* pnlFaixa = nullptr;
    ui::TLabel *lblNumero = nullptr, *lblSituacao = nullptr, *lblComanda = nullptr, *lblTempo = nullptr,
               *lblAtendente = nullptr, *lblValor = nullptr;
    ui::TPopupMenu* pmMesa = nullptr;
    ui::TMenuItem *miIniciar = nullptr, *miEditar = nullptr, *miFinalizar = nullptr, *miDescartar = nullptr,
                  *miIndisponivel = nullptr;

    // On a free table this leads through the start dialog into the service dialog; on an
    // unavailable one it raises an exception and opens neither.
    void DuploClique();
    void IniciarAtendimento();
    void EditarAtendimento();
    void FinalizarAtendimento();
    // Asks for confirmation first; on yes the order is deleted, the deletion is logged and the
    // table is free again.
    void DescartarAtendimento();
    // Works as a toggle: the second call frees the table and leaves no state key in the settings.
    void AlternarIndisponivel();

private:
    TMesa FMesa;
    // Must be set before DM() is called, which dereferences it without a check.
    TDMMesa* FDM;
    void semAtendimento();
};

class TFormMesas : public ui::TForm {
public:
    explicit TFormMesas(ui::TComponent* AOwner = nullptr, db::TIBDatabase* bd = nullptr);
    ~TFormMesas() override;

    ui::TPanel* pnlTitulo = nullptr;
    ui::TScrollBox* sbDisplayMesas = nullptr;
    ui::TButton *btnFechar = nullptr, *btnConfigurar = nullptr, *btnAtualizar = nullptr;
    ui::TTimer* tmrMesas = nullptr;

    // The pointers are a snapshot; do not keep them across a change of the table count.
    std::vector<TFrameDisplayMesa*> Mesas() const;
    void CriarMesas();
    // Keeps at least one column: at a client width of 100, table 2 sits at left 0, top 104.
    void OrganizarMesas();
    // Every tile reloaded (the tables' keys and orders read together).
    void AtualizarMesas();
    void Atualizar();
    void Configurar();

private:
    db::TIBDatabase* FBancoDados;
    void liberarMesas();
};

class TdlgMesaIniciarAtendimento : public TdlgModelo {
public:
    explicit TdlgMesaIniciarAtendimento(ui::TComponent* AOwner = nullptr);

    void Configurar(TDMMesa* DM, int Mesa, const std::string& Comanda, rtl::TDateTime Chegada);
    std::string Comanda() const;
    rtl::TDateTime HoraChegada() const;
    int Atendente() const;
    std::string NomeAtendente() const;
    bool AdicionarGorjeta() const;

    ui::TComboBox* cbComanda = nullptr;
    ui::TEdit* edMesa = nullptr;
    ui::TMaskEdit* edHoraChegada = nullptr;
    TFrameFiltroVendedor* frmAtendente = nullptr;
    ui::TCheckBox* chkAdicionarGorjeta = nullptr;

private:
    TDMMesa* FDM = nullptr;
    // With no attendant it raises and the modal result stays mrNone, so the user can correct and
    // confirm again.
    void ok();
};

class TdlgMesasCfg : public TdlgModelo {
public:
    explicit TdlgMesasCfg(ui::TComponent* AOwner = nullptr, db::TIBDatabase* bd = nullptr);

    ui::TSpinEdit* edQtdMesas = nullptr;
    ui::TEditNumero* edTaxaGorjeta = nullptr;
    TframeFiltroProduto* frmItemGorjeta = nullptr;
    ui::TGroupBox *gbLeitor = nullptr, *gbBalanca = nullptr;
    ui::TComboBox *cbModeloLeitor = nullptr, *cbPortaLeitor = nullptr, *cbTaxaLeitor = nullptr,
                  *cbDadosLeitor = nullptr, *cbHandshakeLeitor = nullptr, *cbParidadeLeitor = nullptr,
                  *cbParadaLeitor = nullptr;
    ui::TEdit* edSufixo = nullptr;
    ui::TEditNumero* edIntervalo = nullptr;
    ui::TComboBox *cbModeloBalanca = nullptr, *cbPortaBalanca = nullptr, *cbTaxaBalanca = nullptr,
                  *cbDadosBalanca = nullptr, *cbHandshakeBalanca = nullptr, *cbParidadeBalanca = nullptr,
                  *cbParadaBalanca = nullptr;

    void Carregar();
    void Gravar();

private:
    db::TIBDatabase* FBancoDados;
    std::vector<ui::TControl*> FSerialLeitor, FSerialBalanca;
    void visibilidade();
};

// A scale model's name as the settings list it ("UranoPOP" "Urano POP").
std::string NomeListaModeloBalanca(const std::string& Nome);

void RegistrarTelaMesas();

}  // namespace quarv
