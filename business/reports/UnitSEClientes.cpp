/*
 * Provides three selection windows for client reports, and the layouts of two of them. The client
 * listing turns its controls into a parameter array and runs a report chosen by name, while the
 * other two windows create a layout object and set its query inside a callback just before it
 * runs. In each window the constructor places the controls and ends with NovaSelecao, which puts
 * the filters back to their starting state, and VisualizaImprime starts the run and then hands
 * over to the base class. Combo positions carry meaning throughout: they index letters, conditions
 * and report numbers, so the order of items is part of the logic.
 */
#include "business/reports/UnitSEClientes.h"

#include "business/products/filtroPreco.h"
#include "business/reports/FiltrosRelatorios.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/ControlesCadastro.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/UnitMRelatorio.h"
#include "framework/filtroCidadeRegiao.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "framework/filtroVendedor.h"
#include "platform/report/Report.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "registers/ClassesClienteDados.h"

namespace quarv {

namespace {

// Same order as the letters in LetraSituacaoCliente: position 0 "VIP" goes with 'V' and position 4
// "Inativo" with 'I'. A change here needs the same change there.
const char* const kSituacoesCliente[] = {"VIP", "Padrão", "Com restrições", "Negativado", "Inativo"};

void ItensSituacao(ui::TComboBox* cb) {
    // The list style allows no free typing, so ItemIndex is enough to know the choice.
    cb->SetStyle(ui::csDropDownList);
    for (const char* s : kSituacoesCliente) cb->Items().Add(s);
}

constexpr const char* kNegritoCli = " bold=\"1\"";

// The clients of each seller: the city shown once while it repeats (by
// city), or the payment method once while it repeats (by payment method).
class TFormREClientesVendedor : public TFormMRelatorio {
public:
    explicit TFormREClientesVendedor(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREClientesVendedor");
        SetTitulo("Clientes por Vendedor");
        // The two comment lines at the end mark where VisualizaImprime adds its conditions, so the
        // "where" must stay the last clause and the region marker the last line. FUNC or FPV equal
        // to 0 switches that filter off. The left joins keep clients that have no seller, address,
        // term or payment method, and coalesce gives a missing APELIDO_FANTASIA an empty text
        // because the detail line joins it to the name.
        QyRelatorio.SQL().SetText(
            "select CL.PADFUNCIONARIO, FU.NOME_RAZAOSOCIAL as NOME_VENDEDOR, CI.CIDADE, CL.CODIGO, PE.NOME_RAZAOSOCIAL, "
            "coalesce(PE.APELIDO_FANTASIA, '') APELIDO_FANTASIA, PE.TELEFONE, PZ.DESCRICAO as DESCPRAZO, CL.PADFORMAPAG, FP.SIGLA as SIGLA_FP\n"
            "from CLIENTES CL left join PESSOAS PE on PE.CODIGO = CL.CODIGO left join PRAZOS PZ on PZ.CODIGO = "
            "CL.PADPRAZO left join PESSOAS FU on CL.PADFUNCIONARIO = FU.CODIGO left join ENDERECOS EN on EN.ID = "
            "PE.ENDERECO left join CIDADES CI on CI.CODIGO = EN.CIDADE left join FORMA_PAGAMENTO FP on FP.CODIGO = "
            "CL.PADFORMAPAG\n"
            "where (CL.PADFUNCIONARIO = :FUNC or :FUNC = 0)\n"
            "and (CL.SITUACAO <> 'I')\n"
            "and (CL.PADFORMAPAG = :FPV or :FPV = 0)\n"
            "/* filtro por cidade */\n"
            "/* filtro por região */");
        ColumnHeaderBand1 = {6, TextoLayout(0, 40, "Cidade", kNegritoCli) + TextoLayout(41, 90, "Cliente", kNegritoCli) +
                                    TextoLayout(132, 25, "Telefone", kNegritoCli) +
                                    TextoLayout(158, 22, "Prazo", kNegritoCli) + TextoLayout(181, 9, "FP", kNegritoCli) +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        // AntesImprimir recognises "txtCidade" and "txtFP" by name; if one is renamed here, its
        // repeated values are no longer blanked.
        DetailBand1 = {5, TextoLayout(0, 40, "[QyRelatorio.CIDADE]", " name=\"txtCidade\"") +
                              TextoLayout(41, 90,
                                          "[FormatFloat('00000', QyRelatorio.CODIGO) + ' - ' + QyRelatorio.NOME_RAZAOSOCIAL "
                                          "+ ' - ' + QyRelatorio.APELIDO_FANTASIA]") +
                              TextoLayout(132, 25, "[QyRelatorio.TELEFONE]") +
                              TextoLayout(158, 22, "[QyRelatorio.DESCPRAZO]") +
                              TextoLayout(181, 9, "[QyRelatorio.SIGLA_FP]", " name=\"txtFP\"")};
        SummaryBand1 = {7, TextoLayout(0, 60, "Total Geral", kNegritoCli, 1) +
                               TextoLayout(132, 58, "['Quant.: ' + IntToStr(COUNT())]", kNegritoCli, 1)};
    }
    // 0 blanks repeated cities, 1 repeated payment methods. It must agree with the query's "order
    // by", since just the row before is compared.
    int Modo = 0;
    // Forgets the values of an earlier run; otherwise a first row with the same city as the last
    // row printed before would come out blank.
    void Executar(bool Visualizar, bool IgnorarVazio = false) override {
        FCidade.reset();
        FForma.reset();
        TFormMRelatorio::Executar(Visualizar, IgnorarVazio);
    }
    std::string Modelo() const override {
        std::string m = TFormMRelatorio::Modelo();
        // The group changes when PADFUNCIONARIO changes, so the query has to sort by it first, or
        // one seller would appear in several groups with partial counts.
        const std::string grupo =
            "<group expression=\"QyRelatorio.PADFUNCIONARIO\"><header height=\"6\">" +
            TextoLayout(0, 190,
                        "Vendedor: [FormatFloat('00000', QyRelatorio.PADFUNCIONARIO)] - [QyRelatorio.NOME_VENDEDOR]",
                        kNegritoCli) +
            "</header><footer height=\"7\">" + TextoLayout(0, 60, "Total", kNegritoCli, 1) +
            TextoLayout(132, 58, "['Quant.: ' + IntToStr(COUNT())]", kNegritoCli, 1) + "</footer></group>";
        // The group is placed inside the master element, right after its opening tag, so the base
        // layout must contain "<master ".
        const auto mestre = m.find("<master ");
        m.insert(m.find('>', mestre) + 1, grupo);
        return m;
    }
    // Repeated values in white: the city of the row before (by city), the
    // payment method of the row before (by payment method).
    void AntesImprimir(report::TBeforePrintItem& item) override {
        // Bands and items without a primitive have no font to colour.
        if (item.IsBand || !item.Primitive) return;
        if (item.Name == "txtCidade") {
            const std::string cidade = QyRelatorio.FieldByName("CIDADE")->AsString();
            // With Modo 0, the cities Recife, Recife, Olinda print black, white, black. An empty
            // FCidade means that no row has come yet, so the first city is shown.
            item.Primitive->Font.Color = Modo == 0 && FCidade && *FCidade == cidade ? 0xFFFFFF : 0x000000;
            // Stored after the comparison, and whether or not the value was shown, so that the
            // next row is compared with this one.
            FCidade = cidade;
        } else if (item.Name == "txtFP") {
            // Compares the payment method's code, not the abbreviation printed, so two methods
            // with the same SIGLA still count as different. A null code reads as 0.
            const int forma = QyRelatorio.FieldByName("PADFORMAPAG")->AsInteger();
            item.Primitive->Font.Color = Modo == 1 && FForma && *FForma == forma ? 0xFFFFFF : 0x000000;
            FForma = forma;
        }
    }

private:
    std::optional<std::string> FCidade;
    std::optional<int> FForma;
};

// Lists the persons authorised by each client, one group per client, for a range of client codes.
class TFormREPessoasAut : public TFormMRelatorio {
public:
    explicit TFormREPessoasAut(ui::TComponent* AOwner) : TFormMRelatorio(AOwner) {
        SetName("FormREPessoasAut");
        SetTitulo("Pessoas Autorizadas");
        // A bound of 0 leaves that end open: CLIENTEINI 10 with CLIENTEFIN 0 lists from client 10
        // upwards. The sort is by name and then by code, so two clients with the same name stay in
        // separate blocks and the group on CLIENTE does not break up. Inactive clients are left
        // out.
        QyRelatorio.SQL().SetText(
            "select AU.CLIENTE, PE.NOME_RAZAOSOCIAL, AU.NOME, AU.NUMORDEM\n"
            "from AUTORIZADOS AU inner join CLIENTES CL on CL.CODIGO = AU.CLIENTE "
            "inner join PESSOAS PE on PE.CODIGO = CL.CODIGO\n"
            "where (CL.SITUACAO <> 'I') and (AU.CLIENTE >= :CLIENTEINI or :CLIENTEINI = 0)\n"
            "and (AU.CLIENTE <= :CLIENTEFIN or :CLIENTEFIN = 0)\n"
            "order by PE.NOME_RAZAOSOCIAL, AU.CLIENTE, AU.NOME, AU.NUMORDEM");
        ColumnHeaderBand1 = {6, TextoLayout(0, 20, "Nº Ord.", kNegritoCli) + TextoLayout(21, 169, "Nome", kNegritoCli) +
                                    "<line left=\"0\" top=\"5.5\" width=\"190\" height=\"0\"/>"};
        DetailBand1 = {5, TextoLayout(0, 20, "[QyRelatorio.NUMORDEM]") + TextoLayout(21, 169, "[QyRelatorio.NOME]")};
    }
    std::string Modelo() const override {
        std::string m = TFormMRelatorio::Modelo();
        // Header without footer: this layout has no counts. The name is printed once per client,
        // and the detail lines hold just the order number and the authorised person.
        const std::string grupo =
            "<group expression=\"QyRelatorio.CLIENTE\"><header height=\"6\">" +
            TextoLayout(0, 190, "Cliente: [FormatFloat('00000', QyRelatorio.CLIENTE)] - [QyRelatorio.NOME_RAZAOSOCIAL]",
                        kNegritoCli) +
            "</header></group>";
        const auto mestre = m.find("<master ");
        m.insert(m.find('>', mestre) + 1, grupo);
        return m;
    }
};

}  // namespace

// Turns a position in the situation combo into its database letter: 0 gives "V", 3 gives "N".
// Anything outside 0 to 4, including the -1 of an empty combo, gives a single space.
std::string LetraSituacaoCliente(int i) {
    static const char letras[] = {'V', 'P', 'R', 'N', 'I'};
    return i >= 0 && i < 5 ? std::string(1, letras[i]) : std::string(" ");
}

// ---- Client listing -------------------------------------------------------------------------

TFormSEClientes::TFormSEClientes(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEClientes");
    SetCaption("Listagem de clientes - Seleção");
    SetClientWidth(740);
    SetClientHeight(560);
    auto* sb = SbSelecao;
    // Running vertical position: each block is placed at y and then moves it down by its own
    // height plus a gap, so a control added in between shifts those below it.
    int y = 4;
    FrameCliente = ColocarFrame<TFrameFiltroCliente>(sb, this, "FrameCliente", 8, y);
    FrameCliente->SetCaption("Cliente");
    y += FrameCliente->Height() + 6;
    // The frame gets the addresses of the two date fields, and Parametros reads the period from
    // those fields, not from the frame.
    frameFiltroDataIniFin = QuadroPeriodo(this, sb, "frameFiltroDataIniFin", 8, y, &FDataInicial, &FDataFinal);
    y += frameFiltroDataIniFin->Height() + 6;
    frameFiltroCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "frameFiltroCidadeRegiao", 8, y);
    chkAgruparCidadeRegiao = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparCidadeRegiao", 8,
                                                      y + frameFiltroCidadeRegiao->Height() + 2, 200, 17,
                                                      "Agrupar por cidade/região");
    y += frameFiltroCidadeRegiao->Height() + 26;
    ui::Place<ui::TLabel>(sb, this, "lblSituacao", 8, y + 4, 54, 13, "Situação:");
    CBSituacao = ui::Place<ui::TComboBox>(sb, this, "CBSituacao", 66, y, 150, 21);
    ItensSituacao(CBSituacao);
    chkAgruparSituacao =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparSituacao", 230, y + 2, 180, 17, "Agrupar por situação");
    y += 28;
    FrameVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "FrameVendedor", 8, y);
    FrameVendedor->SetCaption("Vendedor");
    chkAgruparVendedor = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparVendedor", 530, y + 2, 80, 17, "Agrupar");
    y += FrameVendedor->Height() + 6;
    // Must exist before FrameClasse is initialised with it, and is released in this window's
    // destructor.
    FDMClasses = ui::New<TDMClassesCliente>(nullptr, nullptr, true);
    FrameClasse = new TFrameFiltroCampoEstrangeiro(this);
    FrameClasse->Dispor(sb, "FrameClasse", 8, y, 500);
    FrameClasse->Inicializar("Classe", FDMClasses, "CODIGO", "DESCRICAO", "00000");
    chkAgruparClasse = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparClasse", 530, y + 2, 80, 17, "Agrupar");
    y += FrameClasse->Height() + 6;
    FramePreco = ColocarFrame<TframeFiltroPreco>(sb, this, "FramePreco", 8, y);
    // The price choice is tied to FPreco in the same way as the dates; Parametros reads the field.
    FramePreco->SetVariavel(&FPreco);
    chkAgruparPreco = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparPreco", 530, y + 2, 80, 17, "Agrupar");
    y += FramePreco->Height() + 8;
    // The handlers capture this list by copy because the local variable is gone once the
    // constructor ends. A new grouping box belongs here, in the loop of NovaSelecao and in
    // Parametros.
    const std::vector<ui::TCheckBox*> grupos = {chkAgruparSituacao, chkAgruparVendedor, chkAgruparCidadeRegiao,
                                                chkAgruparClasse, chkAgruparPreco};
    for (ui::TCheckBox* c : grupos) c->OnClick = [grupos](ui::TObject* s) { MarcarExclusivo(s, grupos); };
    chkMostrarSaldo = ui::Place<ui::TCheckBox>(sb, this, "chkMostrarSaldo", 8, y, 140, 17, "Mostrar saldo");
    // The balance can be ticked just by a master user or one with the right to see the financial
    // history.
    chkMostrarSaldo->SetEnabled(Usuario.Master || Usuario.VisualizarHistoricoFinanceiro);
    chkCooperado = ui::Place<ui::TCheckBox>(sb, this, "chkCooperado", 160, y, 110, 17, "Cooperado");
    chkNaoCooperado = ui::Place<ui::TCheckBox>(sb, this, "chkNaoCooperado", 280, y, 130, 17, "Não-cooperado");
    // Both start ticked, so neither kind of client is left out by default. They are set here and
    // not in this class's NovaSelecao, which leaves them as the user last had them.
    chkCooperado->SetChecked(true);
    chkNaoCooperado->SetChecked(true);
    y += 22;
    chkMostrar2Linha = ui::Place<ui::TCheckBox>(sb, this, "chkMostrar2Linha", 8, y, 360, 17,
                                                "Mostrar informações de contato adicionais");
    y += 24;
    rgOrdenacao = ui::Place<ui::TRadioGroup>(sb, this, "rgOrdenacao", 8, y, 300, 80, "Ordenação");
    for (const char* o : {"Nome / Razão Social", "Apelido / Nome de fantasia", "Endereço (CEP, logradouro, nº)"})
        rgOrdenacao->Items().Add(o);
    ui::Place<ui::TLabel>(sb, this, "lblRelatorio", 324, y + 4, 60, 13, "Relatório");
    cbRelatorio = ui::Place<ui::TComboBox>(sb, this, "cbRelatorio", 324, y + 20, 220, 21);
    cbRelatorio->SetStyle(ui::csDropDownList);
    // The position plus 1 is the number at the end of the report's name, position 2 is the one
    // that shows the hint sign, and the position is also saved in the settings file. New variants
    // therefore belong at the end.
    for (const char* r : {"Detalhado", "Resumido", "Clientes sem relacionamento"}) cbRelatorio->Items().Add(r);
    cbRelatorio->OnChange = [this](ui::TObject*) { cbRelatorioChange(); };
    imgInfo = ui::Place<ui::TLabel>(sb, this, "imgInfo", 552, y + 24, 24, 13, "(?)");
    imgInfo->SetHint("Clientes sem relacionamento são aqueles cadastrados em situação normal que não tem contas a "
                     "receber em aberto, vencidas ou a vencer");
    imgInfo->ShowHint = true;
    // Last, because it touches the frames, combos and boxes created above.
    NovaSelecao();
}

TFormSEClientes::~TFormSEClientes() { ui::Free(FDMClasses); }

// The sign explains the third variant, "Clientes sem relacionamento", and is hidden for the other
// two.
void TFormSEClientes::cbRelatorioChange() { imgInfo->SetVisible(cbRelatorio->ItemIndex() == 2); }

void TFormSEClientes::NovaSelecao() {
    FrameCliente->Limpar();
    frameFiltroDataIniFin->Limpar();
    frameFiltroCidadeRegiao->Limpar();
    // -1 means no situation chosen; Parametros then sends temSITUACAO as 0.
    CBSituacao->SetItemIndex(-1);
    FrameVendedor->Limpar();
    FrameClasse->Limpar();
    FramePreco->Limpar();
    for (ui::TCheckBox* c : {chkAgruparSituacao, chkAgruparVendedor, chkAgruparCidadeRegiao, chkAgruparClasse,
                             chkAgruparPreco})
        c->SetChecked(false);
    rtl::TCustomIniFile& ini = GetIniFile();
    // The clamp protects against a stored value outside the list: 7 becomes 2 and -1 becomes 0.
    // The window's caption is the section name, here and in VisualizaImprime, so changing the
    // caption loses the choices saved so far.
    cbRelatorio->SetItemIndex(std::clamp(ini.ReadInteger(Caption(), "Relatório", 0), 0, 2));
    rgOrdenacao->SetItemIndex(std::clamp(ini.ReadInteger(Caption(), "Ordenação", 0), 0, 2));
    // Called directly so that the hint sign matches the variant just restored, without relying on
    // OnChange firing when the index is set from code.
    cbRelatorioChange();
    TFormMSelecRel::NovaSelecao();
    // The constructor also comes through here, when the window may not be on screen yet, and
    // focusing a control that cannot take it is an error.
    if (FrameCliente->CanFocus()) FrameCliente->SetFocus();
}

// Gathers the choices under the names by which the report reads them, so a name changed here has
// to change in the report too. It reads the controls and fields without altering them.
TParametroArray TFormSEClientes::Parametros() const {
    TParametroArray p;
    for (auto [nome, caixa] : {std::pair{"AGRUPAR_SITUACAO", chkAgruparSituacao},
                               std::pair{"AGRUPAR_VENDEDOR", chkAgruparVendedor},
                               std::pair{"AGRUPAR_CIDADE_REGIAO", chkAgruparCidadeRegiao},
                               std::pair{"AGRUPAR_CLASSE", chkAgruparClasse}, std::pair{"AGRUPAR_PRECO", chkAgruparPreco},
                               std::pair{"MOSTRAR_SALDO", chkMostrarSaldo}})
        AdicionarParametro(p, nome, rtl::Variant(Marcado(caixa)));
    // With no item selected the index is -1, which is sent as 0, the order by name.
    AdicionarParametro(p, "ORDENACAO", rtl::Variant(std::max(0, rgOrdenacao->ItemIndex())));
    const int cliente = FrameCliente->GetCodigo();
    // The window picks a single client, so the same code serves as both ends of the range.
    AdicionarParametro(p, "CODIGO_INICIAL", rtl::Variant(cliente));
    AdicionarParametro(p, "CODIGO_FINAL", rtl::Variant(cliente));
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(FDataInicial));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(FDataFinal));
    AdicionarParametro(p, "CIDADE", rtl::Variant(frameFiltroCidadeRegiao->GetCidade()));
    AdicionarParametro(p, "REGIAO", rtl::Variant(frameFiltroCidadeRegiao->GetRegiao()));
    AdicionarParametro(p, "SITUACAO", rtl::Variant(LetraSituacaoCliente(CBSituacao->ItemIndex())));
    // Tells the report whether SITUACAO counts at all, since without a choice the letter sent is
    // just a space.
    AdicionarParametro(p, "temSITUACAO", rtl::Variant(CBSituacao->ItemIndex() >= 0 ? 1 : 0));
    AdicionarParametro(p, "VENDEDOR", rtl::Variant(FrameVendedor->GetCodigo()));
    AdicionarParametro(p, "CLASSE", rtl::Variant(FrameClasse->GetCodigo()));
    AdicionarParametro(p, "PRECO", rtl::Variant(FPreco));
    AdicionarParametro(p, "COOPERADO", rtl::Variant(Marcado(chkCooperado)));
    AdicionarParametro(p, "NAO_COOPERADO", rtl::Variant(Marcado(chkNaoCooperado)));
    // 1 asks for the additional contact information, 2 leaves it out.
    AdicionarParametro(p, "TIPO_RELATORIO", rtl::Variant(chkMostrar2Linha->Checked() ? 1 : 2));
    return p;
}

void TFormSEClientes::VisualizaImprime(ui::TObject* Sender) {
    // An invalid period stops here, before the choices are saved or anything is run.
    if (!frameFiltroDataIniFin->Validar(false, true)) return;
    rtl::TCustomIniFile& ini = GetIniFile();
    // Saved under the same section and keys that NovaSelecao reads, so the next selection starts
    // with the variant and order used last.
    ini.WriteInteger(Caption(), "Relatório", cbRelatorio->ItemIndex());
    ini.WriteInteger(Caption(), "Ordenação", rgOrdenacao->ItemIndex());
    ini.UpdateFile();
    const TParametroArray p = Parametros();
    // Position 0 runs "ListagemClientes1" and position 2 "ListagemClientes3"; an empty combo
    // counts as position 0.
    ExecutarRelatorio(Sender, "ListagemClientes" + std::to_string(std::max(0, cbRelatorio->ItemIndex()) + 1), p);
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Clients by seller ----------------------------------------------------------------------

TFormSEClientesVendedor::TFormSEClientesVendedor(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEClientesVendedor");
    SetCaption("Clientes por Vendedor - Seleção");
    SetClientWidth(620);
    SetClientHeight(330);
    auto* sb = SbSelecao;
    int y = 4;
    frameFiltroVendedor = ColocarFrame<TFrameFiltroVendedor>(sb, this, "frameFiltroVendedor", 8, y);
    frameFiltroVendedor->SetCaption("Vendedor");
    y += frameFiltroVendedor->Height() + 6;
    frameFiltroCidadeRegiao = ColocarFrame<TframeFiltroCidadeRegiao>(sb, this, "frameFiltroCidadeRegiao", 8, y);
    y += frameFiltroCidadeRegiao->Height() + 8;
    // Places a label and its drop-down list on one row and moves y down by 28. It captures y by
    // reference, so successive calls stack the combos in the order they are written.
    auto combo = [&](const char* nome, const char* rotulo, std::initializer_list<const char*> itens) {
        ui::Place<ui::TLabel>(sb, this, (std::string("lbl") + nome).c_str(), 8, y + 4, 100, 13, rotulo);
        auto* cb = ui::Place<ui::TComboBox>(sb, this, nome, 112, y, 170, 21);
        cb->SetStyle(ui::csDropDownList);
        for (const char* i : itens) cb->Items().Add(i);
        y += 28;
        return cb;
    };
    CBSituacao = combo("CBSituacao", "Situação:", {"VIP", "Padrão", "Com restrições", "Negativado", "Inativo"});
    // The position plus 1 is sent as the payment method's code: "Cheque a Prazo", at position 2,
    // becomes 3. The items must therefore keep the order of the codes in FORMA_PAGAMENTO.
    CBFormaPagto = combo("CBFormaPagto", "Forma de Pagto.:",
                         {"Dinheiro", "Cheque à Vista", "Cheque a Prazo", "Cartão de Crédito", "Duplicata",
                          "Boleto Bancário", "Carnê", "Venda à Vista", "Venda a Prazo"});
    CBTipoComissao = combo("CBTipoComissao", "Tipo Comissão:", {"Por Venda", "Por Produto"});
    chkAgruparCidade = ui::Place<ui::TCheckBox>(sb, this, "chkAgruparCidade", 8, y, 160, 17, "Agrupar por Cidade");
    chkAgruparFormaPagto =
        ui::Place<ui::TCheckBox>(sb, this, "chkAgruparFormaPagto", 180, y, 220, 17, "Agrupar por Forma de Pagto.");
    // The two boxes act as a pair: ticking or clearing one gives the other the opposite state. If
    // setting a box also fires its handler, that handler writes back the value already there, so
    // the exchange ends.
    chkAgruparCidade->OnClick = [this](ui::TObject*) { chkAgruparFormaPagto->SetChecked(!chkAgruparCidade->Checked()); };
    chkAgruparFormaPagto->OnClick = [this](ui::TObject*) {
        chkAgruparCidade->SetChecked(!chkAgruparFormaPagto->Checked());
    };
    NovaSelecao();
}

void TFormSEClientesVendedor::NovaSelecao() {
    frameFiltroVendedor->Limpar();
    frameFiltroCidadeRegiao->Limpar();
    // -1 in a combo stands for no filter: VisualizaImprime adds no condition for situation or
    // commission, and the payment method's code becomes 0.
    for (ui::TComboBox* c : {CBSituacao, CBFormaPagto, CBTipoComissao}) c->SetItemIndex(-1);
    // Both boxes are set explicitly, so the pair starts with exactly one ticked: by city.
    chkAgruparCidade->SetChecked(true);
    chkAgruparFormaPagto->SetChecked(false);
    TFormMSelecRel::NovaSelecao();
    if (frameFiltroVendedor->CanFocus()) frameFiltroVendedor->SetFocus();
}

void TFormSEClientesVendedor::VisualizaImprime(ui::TObject* Sender) {
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // A new layout for each run starts from the query text of its constructor, so conditions
        // from an earlier run do not pile up.
        auto* r = ui::New<TFormREClientesVendedor>(this);
        ExecutarLayout(r, visualizar, [&](TFormMRelatorio&) {
            rtl::TStringList& sql = r->QyRelatorio.SQL();
            // The text is copied to a vector so that conditions can be put in by position and the
            // whole written back at once.
            std::vector<std::string> linhas;
            for (int i = 0; i < sql.Count(); ++i) linhas.push_back(sql[i]);
            const std::string cidade = rtl::Trim(frameFiltroCidadeRegiao->GetCidade()),
                              regiao = rtl::Trim(frameFiltroCidadeRegiao->GetRegiao());
            // Must run before the lines below append theirs: while the region marker is still
            // last, end() - 1 is that marker and the city condition lands just above it.
            if (!cidade.empty()) linhas.insert(linhas.end() - 1, "and CI.CIDADE = :CIDADE");
            if (!regiao.empty()) linhas.push_back("and CL.REGIAO = :REGIAO");
            static const char* const situacoes[] = {"and (CL.SITUACAO = 'V')", "and (CL.SITUACAO = 'P')",
                                                    "and (CL.SITUACAO = 'R')", "and (CL.SITUACAO = 'N')",
                                                    "and (CL.SITUACAO = 'I')"};
            // The position in the combo indexes the conditions above, so both lists must keep the
            // same order; -1 adds nothing.
            if (CBSituacao->ItemIndex() >= 0) linhas.push_back(situacoes[CBSituacao->ItemIndex()]);
            if (CBTipoComissao->ItemIndex() >= 0)
                linhas.push_back(CBTipoComissao->ItemIndex() == 0 ? "and CL.PADTIPOCOM = 'V'" : "and CL.PADTIPOCOM = 'P'");
            const bool porCidade = chkAgruparCidade->Checked();
            // Has to be the last line added, as a condition after "order by" would not be valid
            // SQL. The seller comes first for the group, then the city or payment method, so that
            // equal values are adjacent and can be blanked when they repeat.
            linhas.push_back(porCidade ? "order by CL.PADFUNCIONARIO, CI.CIDADE, PE.NOME_RAZAOSOCIAL"
                                       : "order by CL.PADFUNCIONARIO, CL.PADFORMAPAG, PE.NOME_RAZAOSOCIAL");
            std::string texto;
            for (const std::string& l : linhas) texto += l + "\n";
            // The text is replaced before the parameters are set, because :CIDADE and :REGIAO
            // exist just when their conditions were added.
            sql.SetText(texto);
            // Follows the same choice as the "order by", which keeps the blanked column and the
            // sort in step.
            r->Modo = porCidade ? 0 : 1;
            r->SetParamInteger("FUNC", frameFiltroVendedor->GetCodigo());
            // An empty combo gives -1 + 1 = 0, which the query takes as any payment method.
            r->SetParamInteger("FPV", CBFormaPagto->ItemIndex() + 1);
            // Same test as when the condition was added; setting the parameter without it would
            // refer to a name that is not in the query.
            if (!cidade.empty()) r->SetParamString("CIDADE", cidade);
            if (!regiao.empty()) r->SetParamString("REGIAO", regiao);
        });
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

// ---- Authorised persons ---------------------------------------------------------------------

TFormSEPessoasAut::TFormSEPessoasAut(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSEPessoasAut");
    SetCaption("Pessoas Autorizadas - Seleção");
    SetClientWidth(560);
    SetClientHeight(200);
    auto* sb = SbSelecao;
    ui::Place<ui::TLabel>(sb, this, "lblCliente", 8, 4, 60, 13, "Cliente");
    frameFiltroClienteIni = ColocarFrame<TFrameFiltroCliente>(sb, this, "frameFiltroClienteIni", 8, 20);
    frameFiltroClienteIni->SetCaption("Inicial:");
    // Placed 6 below the first frame: that one starts at 20, so the second starts at 20 + 6 plus
    // its height.
    frameFiltroClienteFin =
        ColocarFrame<TFrameFiltroCliente>(sb, this, "frameFiltroClienteFin", 8, 26 + frameFiltroClienteIni->Height());
    frameFiltroClienteFin->SetCaption("Final:");
    NovaSelecao();
}

void TFormSEPessoasAut::NovaSelecao() {
    frameFiltroClienteIni->Limpar();
    frameFiltroClienteFin->Limpar();
    TFormMSelecRel::NovaSelecao();
    // Focus goes to the start of the range, if the window can already take it; the constructor
    // calls this method too.
    if (frameFiltroClienteIni->CanFocus()) frameFiltroClienteIni->SetFocus();
}

void TFormSEPessoasAut::VisualizaImprime(ui::TObject* Sender) {
    ExecutarRelatorio(Sender, [&](bool visualizar) {
        // The layout is created for this run, and the callback fills in the range before the query
        // is used. Here the query text stays as it is, because its bounds already accept 0 as an
        // open end.
        ExecutarLayout(ui::New<TFormREPessoasAut>(this), visualizar, [&](TFormMRelatorio& r) {
            r.SetParamInteger("CLIENTEINI", frameFiltroClienteIni->GetCodigo());
            r.SetParamInteger("CLIENTEFIN", frameFiltroClienteFin->GetCodigo());
        });
    });
    TFormMSelecRel::VisualizaImprime(Sender);
}

}  // namespace quarv
