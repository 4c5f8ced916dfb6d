#pragma once
// "Agenda de Cobrança": the debtors scheduled on a day, each at its hour
// with its observations and titles; from it the titles are rescheduled,
// settled or handed to a new collection note, and new ones scheduled.
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TDBGrid;
class TDBMemo;
class TLabel;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace quarv {

class TDMQuitacaoReceber;
class TDMReceber;
class TEdicaoData;

class TFormAgendaCobranca : public ui::TForm {
public:
    explicit TFormAgendaCobranca(ui::TComponent* AOwner);
    ~TFormAgendaCobranca() override;

    TEdicaoData* edData = nullptr;
    ui::TButton* btnAnterior = nullptr;
    ui::TButton* btnProximo = nullptr;
    ui::TButton* btnEmitirCobranca = nullptr;
    ui::TButton* btnReagendar = nullptr;
    ui::TButton* btnQuitar = nullptr;
    ui::TButton* btnNovoAgendamento = nullptr;
    ui::TButton* btnFechar = nullptr;
    ui::TLabel* lbAgenda = nullptr;
    ui::TDBGrid* GrdAgenda = nullptr;
    ui::TPopupMenu* MenuAgenda = nullptr;
    ui::TMenuItem* MarcarTodosAgenda = nullptr;
    ui::TMenuItem* AbrirCadastro1 = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TLabel* lbTitulos = nullptr;
    ui::TDBGrid* GrdTitulos = nullptr;
    ui::TPopupMenu* MenuTitulos = nullptr;
    ui::TMenuItem* MarcarTodosTitulos = nullptr;

    TDMReceber& Modulo() const { return *FDM; }
    rtl::TDateTime Data() const { return FData; }
    // Shows the agenda of the day.
    void SetData(rtl::TDateTime Dia);
    void edDataChange();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnNovoAgendamentoClick();
    void btnReagendarClick();
    void btnQuitarClick();
    void btnEmitirCobrancaClick();
    void AbrirCadastroDevedor();
    // A new settlement list (the caller owns it) at the date, with the
    // titles the marks designate.
    TDMQuitacaoReceber* PrepararQuitacao(const std::vector<db::TBookmark>& Linhas,
                                         const std::vector<std::string>& Titulos, rtl::TDateTime Data);
    // The marked agenda rows and the numbers of the marked titles.
    std::vector<db::TBookmark> LinhasMarcadas() const;
    std::vector<std::string> TitulosMarcados() const;

private:
    void montar();
    void dispor();
    void recarregar();

    TDMReceber* FDM = nullptr;
    db::TDataSource FDSAgenda, FDSTitulos;
    rtl::TDateTime FData = 0;
    int FAlturaAgenda = 200, FAlturaObservacoes = 60;
};

void RegistrarAgendaCobranca();

}  // namespace quarv
