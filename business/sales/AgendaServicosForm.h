/*
 * Declares the two windows of one workflow: the day window owns the data module, and the dialog
 * borrows it to edit the module's list. The day window opens the dialog through agendar and reads
 * its modal result; Configurar comes before showing it, and AtualizarEstado runs again whenever
 * the list changes. The controls are public, so other code can drive them directly.
 */
#pragma once
// The service agenda's day window and its scheduling dialog.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"

namespace db {
class TIBDatabase;
}
namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TDBMemo;
class TGroupBox;
class TLabel;
class TMaskEdit;
class TPanel;
}  // namespace ui

namespace quarv {

class TDMAgendaServicos;
class TEdicaoData;
class TFrameFiltroCliente;
class TframeEdicaoCampoEstrangeiro;

class TFormAgendaServicos : public ui::TForm {
public:
    explicit TFormAgendaServicos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* bd = nullptr);
    ~TFormAgendaServicos() override;

    TDMAgendaServicos& DM() { return *FDM; }
    TEdicaoData* edData = nullptr;
    ui::TButton *btnAnterior = nullptr, *btnProximo = nullptr;
    db::TDataSource dsAgenda, dsServicos;
    ui::TPanel *pnlAgenda = nullptr, *pnlObservacoes = nullptr;
    ui::TDBGrid *grdAgenda = nullptr, *grdServicos = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TButton *btnNovo = nullptr, *btnEditar = nullptr, *btnGerarOS = nullptr, *btnImprimir = nullptr,
                *btnFechar = nullptr;

    void SetData(rtl::TDateTime Data);
    void DataAlterada();
    void AgendamentoAnterior();
    void ProximoAgendamento();
    void NovoAgendamento();
    void EditarAgendamento();

private:
    // Owned: created in the constructor and deleted in the destructor.
    TDMAgendaServicos* FDM;
    // The scheduling dialog on the module's list; true when saved.
    bool agendar(rtl::TDateTime Data, rtl::TDateTime Hora, int Cliente);
};

class TFormAgendamentoServicos : public ui::TForm {
public:
    TFormAgendamentoServicos(ui::TComponent* AOwner, TDMAgendaServicos& DM);

    TEdicaoData* edData = nullptr;
    ui::TMaskEdit* edHora = nullptr;
    TFrameFiltroCliente* frmCliente = nullptr;
    // Sits on the module's list, so the bound controls edit the module's data set and not a copy.
    db::TDataSource dsAgendamentos;
    ui::TDBGrid* grdAgendamentos = nullptr;
    ui::TGroupBox* gbObjeto = nullptr;
    ui::TDBEdit *edObjetoID = nullptr, *edDescricao = nullptr, *edNumeroSerie = nullptr, *edMarca = nullptr,
                *edModelo = nullptr;
    TframeEdicaoCampoEstrangeiro* frmServico = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TButton *btnIncluir = nullptr, *btnRemover = nullptr, *btnConfirmar = nullptr, *btnCancelarAlteracoes = nullptr,
                *btnPesquisarObjeto = nullptr, *btnNovoObjeto = nullptr, *btnOk = nullptr, *btnCancelar = nullptr;

    void Configurar(rtl::TDateTime Data, rtl::TDateTime Hora, int Cliente);
    void AtualizarEstado();
    // Sets mrOk only once the list is written; an exception leaves the dialog open.
    void Ok();

private:
    // Borrowed from the day window, which has to outlive the dialog; the modal call in agendar
    // ensures that.
    TDMAgendaServicos& FDM;
};

void RegistrarTelaAgendaServicos();

}  // namespace quarv
