/*
 * Shows the returned cheques of one issuer in a modal window. MostrarChequesDevolvidos first
 * checks that the issuer is registered and otherwise returns without opening anything. The form
 * then reads the name, opens its query in a transaction of its own and shows the rows in a grid.
 */
#include "business/finance/UnitListaChqDev.h"

#include "business/finance/ChequesDados.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormListaChqDev::TFormListaChqDev(ui::TComponent* AOwner, const std::string& CPFCNPJ, db::TIBDatabase* BancoDados)
    : ui::TForm(AOwner) {
    SetName("FormListaChqDev");
    SetCaption("Cheques Devolvidos");
    SetClientWidth(640);
    SetClientHeight(330);
    // A null database means the application's main one.
    db::TIBDatabase* bd = BancoDados ? BancoDados : &DMDados->BDDados;
    // Stays empty if no issuer matches, and the label is then blank.
    std::string nome;
    ConsultarLinhas(
        "select CPFCNPJ, NOMERAZAO from EMITENTES EM where EM.CPFCNPJ = :EMITENTE",
        [&](db::TIBSQL& q) { q.ParamByName("EMITENTE")->SetAsString(CPFCNPJ); },
        [&](db::TIBSQL& q) { nome = q.FieldByName("NOMERAZAO")->AsString(); }, bd);
    auto rotulo = [this](const char* n, const std::string& texto, int x, int y) {
        auto* l = ui::Place<ui::TLabel>(this, this, n, x, y, 300, 15, texto);
        return l;
    };
    rotulo("lbTituloCPFCNPJ", "CPF/CNPJ:", 8, 8);
    lbCPFCNPJ = rotulo("lbCPFCNPJ", CPFCNPJ, 80, 8);
    rotulo("lbTituloNome", "Nome:", 8, 28);
    lbNome = rotulo("lbNome", nome, 80, 28);
    lbNome->SetWidth(550);

    Transacao.SetDefaultDatabase(bd);
    qryCheques.SetDatabase(bd);
    qryCheques.SetTransaction(&Transacao);
    // The fields are created before the query opens, so that the grid takes its headings and
    // formats from them. Their names must match the columns of the select below.
    auto campo = [this](const char* n, db::TFieldType t, int tam, const char* rotulo) {
        return AdicionarCampo(qryCheques, n, t, tam, rotulo);
    };
    // Pads with zeros: 123 is shown as 0000123.
    campo("NUMLANCTO", db::TFieldType::ftInteger, 0, "Nº Lancto.")->DisplayFormat = "0000000";
    campo("NUMCHEQUE", db::TFieldType::ftInteger, 0, "Cheque")->DisplayFormat = "000000";
    campo("DATAEMISSAO", db::TFieldType::ftDate, 0, "Data Emissão");
    campo("BANCO", db::TFieldType::ftString, 3, "Banco");
    campo("VALOR", db::TFieldType::ftBCD, 4, "Valor R$")->DisplayFormat = "###,###,##0.00";
    campo("DATAVENCTO", db::TFieldType::ftDate, 0, "Data Vencto.");
    campo("DATADEV", db::TFieldType::ftDate, 0, "Devolução");
    // DATA_SITUACAO is renamed DATADEV to fit the field added above, but the ordering still uses
    // the table's own column name.
    qryCheques.SQL().SetText(
        "select NUMLANCTO\n, NUMCHEQUE\n, DATAEMISSAO\n, BANCO\n, VALOR\n, DATAVENCTO\n, DATA_SITUACAO DATADEV\n"
        "from CHEQUES CH\nwhere CH.EMITENTE = :EMITENTE\nand CH.SITUACAO = 2\norder by DATAVENCTO, DATA_SITUACAO");
    qryCheques.ParamByName("EMITENTE")->SetAsString(CPFCNPJ);
    qryCheques.Open();
    dsCheques.SetDataSet(&qryCheques);
    grdCheques = ui::Place<ui::TDBGrid>(this, this, "grdCheques", 8, 52, 624, 236);
    grdCheques->SetDataSource(&dsCheques);
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 556, 296, 76, 25, "&Fechar");
    btnFechar->ModalResult = ui::mrCancel;
    btnFechar->Cancel = true;
    RestaurarPosicaoForm(*this);
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

TFormListaChqDev::~TFormListaChqDev() {
    // The source is detached first, so that closing the query no longer reaches the grid.
    dsCheques.SetDataSet(nullptr);
    qryCheques.Close();
}

void MostrarChequesDevolvidos(const std::string& CPFCNPJ, db::TIBDatabase* BancoDados) {
    bool registrado = false;
    ConsultarLinhas(
        "select CPFCNPJ, NOMERAZAO from EMITENTES EM where EM.CPFCNPJ = :EMITENTE",
        [&](db::TIBSQL& q) { q.ParamByName("EMITENTE")->SetAsString(CPFCNPJ); },
        [&](db::TIBSQL&) { registrado = true; }, BancoDados);
    if (!registrado) return;
    // Created without an owner, so the form lives until the Free below, after the modal loop has
    // ended.
    auto* f = new TFormListaChqDev(nullptr, CPFCNPJ, BancoDados);
    f->ShowModal();
    ui::Free(f);
}

}  // namespace quarv
