#include "business/invoices/windows/InutilizacoesSelecao.h"

#include "business/invoices/windows/GerarNotaFiscalDialog.h"
#include "common/UnitDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroFuncionario.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormInutilizacoesSelecao::TFormInutilizacoesSelecao(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormInutilizacoesSelecao");
    SetCaption("Inutilizações - Seleção");
    SetClientWidth(520);
    SetClientHeight(260);
    auto* sb = SbSelecao;
    FramePeriodo = ColocarFrame<TframeFiltroDataIniFin>(sb, this, "FramePeriodo", 8, 8);
    FramePeriodo->DataInicial = &FDataInicial;
    FramePeriodo->DataFinal = &FDataFinal;
    int y = FramePeriodo->Top() + FramePeriodo->Height() + 8;
    ui::Place<ui::TLabel>(sb, this, "", 8, y + 4, 30, 15, "Ano:");
    cbAno = ui::Place<ui::TComboBox>(sb, this, "cbAno", 42, y, 70, 21);
    cbAno->SetStyle(ui::csDropDownList);
    ui::Place<ui::TLabel>(sb, this, "", 124, y + 4, 36, 15, "Série:");
    edSerie = ui::Place<ui::TEdit>(sb, this, "edSerie", 162, y, 44, 21);
    edSerie->SetMaxLength(4);
    btnSerie = ui::Place<ui::TSpinButton>(sb, this, "btnSerie", 208, y, 17, 21);
    btnSerie->OnUpClick = [this](ui::TObject*) { edSerie->SetText(PassoSerie(edSerie->Text(), true)); };
    btnSerie->OnDownClick = [this](ui::TObject*) { edSerie->SetText(PassoSerie(edSerie->Text(), false)); };
    y += 28;
    ui::Place<ui::TLabel>(sb, this, "", 8, y + 4, 44, 15, "Modelo:");
    cbModelo = ui::Place<ui::TComboBox>(sb, this, "cbModelo", 56, y, 345, 21);
    cbModelo->SetStyle(ui::csDropDownList);
    for (const char* m : {"", "55 - Nota Fiscal Eletrônica (NF-e)", "65 - Nota Fiscal de Consumidor Eletrônica (NFC-e)",
                          "57 - Conhecimento de Transporte Eletrônico (CT-e)",
                          "67 - Conhecimento de Transporte Eletrônico Outros Serviços (CTe-OS)"})
        cbModelo->Items().Add(m);
    y += 30;
    FrameUsuario = ColocarFrame<TFrameFiltroFuncionario>(sb, this, "FrameUsuario", 8, y);
    FrameUsuario->SetCaption("Usuário");
    NovaSelecao();
}

void TFormInutilizacoesSelecao::NovaSelecao() {
    FramePeriodo->Limpar();
    cbAno->Items().Clear();
    cbAno->Items().Add("");
    const int ano = rtl::YearOf(DiaLojaPadrao());
    for (int a = ano; a >= ano - 99; --a) cbAno->Items().Add(std::to_string(a));
    cbAno->SetItemIndex(0);
    cbModelo->SetItemIndex(0);
    edSerie->SetText("");
    FrameUsuario->Limpar();
    TFormMSelecRel::NovaSelecao();
    FramePeriodo->SetFocus();
}

TParametroArray TFormInutilizacoesSelecao::Parametros() const {
    TParametroArray p;
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "ANO", rtl::Variant(rtl::StrToIntDef(cbAno->Text(), 0)));
    // Model and series go as values ("" for any).
    const std::string modelo = cbModelo->Text();
    const size_t traco = modelo.find('-');
    AdicionarParametro(p, "MODELO", rtl::Variant(rtl::Trim(traco == std::string::npos ? modelo : modelo.substr(0, traco))));
    AdicionarParametro(p, "SERIE", rtl::Variant(rtl::Trim(edSerie->Text())));
    AdicionarParametro(p, "USUARIO", rtl::Variant(FrameUsuario->GetCodigo()));
    return p;
}

void TFormInutilizacoesSelecao::VisualizaImprime(ui::TObject* Sender) {
    if (!FramePeriodo->Validar(true, true)) return;
    ExecutarRelatorio(Sender, "Inutilizacoes1", Parametros());
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
