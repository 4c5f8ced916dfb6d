/*
 * Lays out a fixed-size window in code and ties it to two queries of a data module that the caller
 * owns: the grid lists the documents and four edits show the totals. It runs no query itself, so
 * Consultar must have filled the module beforehand. The position is restored when the window is
 * built and saved when it closes.
 */
#include "business/banking/AvisoVencimentos.h"

#include "business/banking/AvisoVencimentosDados.h"
#include "common/Funcoes.h"
#include "framework/ControlesCadastro.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormAvisoVencimentos::TFormAvisoVencimentos(ui::TComponent* AOwner, TDMAvisoVencimentos& DM) : ui::TForm(AOwner) {
    SetName("FormAvisoVencimentos");
    SetCaption("Aviso de vencimentos");
    SetClientWidth(790);
    SetClientHeight(460);
    FDSDocumentos.SetDataSet(&DM.QyDocumentos);
    FDSTotais.SetDataSet(&DM.QyTotais);
    GrdDocumentos = ui::Place<ui::TDBGrid>(this, this, "GrdDocumentos", 8, 8, 774, 340);
    GrdDocumentos->SetDataSource(&FDSDocumentos);
    GrdDocumentos->SetReadOnly(true);
    GrdDocumentos->SetOptions(GrdDocumentos->Options() | ui::dgRowSelect);
    ui::TFont fonteGrade = GrdDocumentos->Font();
    fonteGrade.Size += 1;
    GrdDocumentos->SetFont(fonteGrade);
    ColunasCadastro(*GrdDocumentos, {{"TIPODOC", 140},
                                     {"NUMDOC", 100},
                                     {"DATAEMISSAO", 75},
                                     {"CREDOR_DEVEDOR", 115},
                                     {"DATAVENCTO", 75},
                                     {"VALOR", 120},
                                     {"VALORDEVIDO", 120}});
    // Reads TIPODOC from the record the grid is drawing, so the TOTAL rows come out bold. The
    // other branch clears the bold, or it could carry over to ordinary rows. DM is captured by
    // reference and must outlive the grid.
    GrdDocumentos->OnGetCellColors = [&DM](ui::TObject*, ui::TColumn*, ui::TGridDrawState, ui::TColor&,
                                           ui::TFont& fonte) {
        const bool total = DM.QyDocumentos.FieldByName("TIPODOC")->AsString() == "TOTAL";
        fonte.Style = total ? (fonte.Style | ui::fsBold) : (fonte.Style & ~ui::fsBold);
    };
    // Advanced by each call of total: 180 for the edit plus a gap of 16 puts the four at 8, 204,
    // 400 and 596, the last ending at 776 of 790.
    int x = 8;
    auto total = [&](const char* nome, const char* rotulo, const char* campo) {
        ui::Place<ui::TLabel>(this, this, {}, x, 356, 180, 13, rotulo);
        auto* e = ui::Place<ui::TDBEdit>(this, this, nome, x, 372, 180, 24);
        e->SetDataSource(&FDSTotais);
        e->SetDataField(campo);
        e->SetReadOnly(true);
        e->TabStop = false;
        ui::TFont fonte = e->Font();
        fonte.Style = ui::fsBold;
        fonte.Size += 2;
        e->SetFont(fonte);
        x += 196;
        return e;
    };
    edPagar = total("edPagar", "CONTAS A PAGAR", "PAGAR");
    edReceber = total("edReceber", "CONTAS A RECEBER", "RECEBER");
    edChequesEmitidos = total("edChequesEmitidos", "CHEQUES EMITIDOS", "CHEQUESE");
    edChequesRecebidos = total("edChequesRecebidos", "CHEQUES RECEBIDOS", "CHEQUESR");
    btnFechar = ui::Place<ui::TButton>(this, this, "btnFechar", 692, 424, 90, 27, "&Fechar");
    btnFechar->OnClick = [this](ui::TObject*) { Close(); };
    RestaurarPosicaoForm(*this);
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

// Unlinks the sources from queries that belong to the data module, so the window has to be
// destroyed before the module is.
TFormAvisoVencimentos::~TFormAvisoVencimentos() {
    FDSDocumentos.SetDataSet(nullptr);
    FDSTotais.SetDataSet(nullptr);
}

}  // namespace quarv
