#pragma once
// The service agenda: services scheduled for a client's object (a vehicle,
// a machine) on a day and, optionally, at an hour. The day's lines grouped
// by client, object and hour; the services of a line; the list edited in the
// scheduling dialog and saved (objects and services written together); a
// service order made from a line in the sale form.
//
// The objects are read and written here with statements of their own (the
// object rows the service orders share): the agenda needs no more of them
// than their description, identification, brand, model and client.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/db/DBClient.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"

namespace quarv {

class TDMContatos;
class TDMProdutos;

class TDMAgendaServicos : public ui::TComponent {
public:
    explicit TDMAgendaServicos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* bd = nullptr);
    ~TDMAgendaServicos() override;

    db::TIBTransaction TRLocal;
    db::TIBQuery QyAgenda;              // the day's lines
    db::TIBQuery QyServicosAgendados;   // the services of the line
    db::TIBQuery QyPesquisaObjetosOS;   // objects with a description
    db::TClientDataSet cdsAgendamentos; // the list being edited

    void CarregarDia(rtl::TDateTime Data);
    rtl::TDateTime Dia() const { return FDia; }
    // The nearest day before / after with services; 0 when none.
    rtl::TDateTime AgendamentoAnterior(rtl::TDateTime Data);
    rtl::TDateTime ProximoAgendamento(rtl::TDateTime Data);

    void Limpar();
    // The selected line's services into the list.
    void CarregarAgendamentos();
    void IncluirAgendamento();
    void ConfirmarAgendamento();
    void CancelarAgendamento();
    void RemoverAgendamento();
    void EditarAgendamento();
    // A new object for the row being edited.
    void NovoObjeto();
    // The object search (the client's objects when Cliente is above 0).
    void PesquisarObjeto(int Cliente);
    void PesquisarServico();
    // Saves the list for the client on the day and hour (0: no hour); rows
    // loaded and then removed from the list are deleted.
    void Gravar(int Cliente, rtl::TDateTime Hora, rtl::TDateTime Data);
    // A service order of the line's services in the sale form.
    void GerarOS();
    void AbrirCadastroCliente();

    db::TIBDatabase* BancoDados() const { return FBancoDados; }

    // The windows the module's operations show, given by the agenda window:
    // the object chooser (true when one was chosen, the set left on it) and
    // the contacts register on a module (raising when the user may not).
    std::function<bool(db::TDataSet& Objetos)> EscolherObjeto;
    std::function<void(TDMContatos& Contatos)> AbrirFormContatos;
    TDMProdutos& Produtos();

private:
    db::TIBDatabase* FBancoDados;
    rtl::TDateTime FDia = 0;
    std::string FDescricaoServico;
    bool FAjustando = false;
    std::vector<int> FCarregados;   // ids of the rows the list was loaded with
    // The objects of the list's rows as last posted (description,
    // identification, brand, model), for the other rows of a new object.
    std::map<int, std::array<std::string, 4>> FObjetosLista;
    TDMProdutos* FProdutos = nullptr;
    void abrirServicos();
    void lerObjeto(int Id);
    void servicoAlterado();
    void descricaoAlterada();
    rtl::TDateTime diaVizinho(rtl::TDateTime Data, bool Anterior);
};

// Whether a service is scheduled for today (false when not connected).
bool ExisteAgendamentoHoje(db::TIBDatabase* bd = nullptr);

}  // namespace quarv
