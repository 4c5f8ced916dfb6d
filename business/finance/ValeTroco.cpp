/*
 * Issues change vouchers: a row goes into VALE, is read back by number and is then printed.
 * EmitirValeTroco stores and then calls ImprimirValeTroco, which picks one of three outputs:
 * marked-up lines for a receipt printer, the same lines without tags for a registered function, or
 * a bordered text page. The dialog at the end gathers the fields and chooses the printer. Storing
 * and printing are separate stages, so a print can be repeated without creating a second voucher.
 */
#include "business/finance/ValeTroco.h"

#include "business/finance/CaixaOperador.h"

#include <cmath>

#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/EdicaoData.h"
#include "framework/PaginaTexto.h"
#include "platform/db/IBSQL.h"
#include "platform/devices/PosPrinter.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// Thousands separator and two decimals: 1234.5 becomes 1.234,50 under Brazilian separators.
std::string dinheiro(rtl::Currency v) { return rtl::FormatCurr(",0.00", v); }

// Returns false and leaves v untouched when the number is not in VALE.
bool lerVale(int Numero, TValeTroco& v, db::TIBDatabase* bd) {
    bool achou = false;
    NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("select NUMERO, EMISSAO, DESTINATARIO, VALOR, HISTORICO, VALIDADE, RESPONSAVEL from VALE "
                        "where NUMERO = :NUMERO;");
        q.ParamByName("NUMERO")->SetAsInteger(Numero);
        q.ExecQuery();
        // Leaves only the lambda; achou stays false and is returned below.
        if (q.Eof()) return;
        achou = true;
        v.Numero = q.FieldByName("NUMERO")->AsInteger();
        v.Emissao = q.FieldByName("EMISSAO")->AsDateTime();
        v.Destinatario = q.FieldByName("DESTINATARIO")->AsString();
        v.Valor = q.FieldByName("VALOR")->AsCurrency();
        v.Historico = q.FieldByName("HISTORICO")->AsString();
        v.Responsavel = q.FieldByName("RESPONSAVEL")->AsInteger();
    });
    return achou;
}

// One full row of the text page: 2 + 76 + 2 = 80 columns. Longer text is cut at 76 and shorter
// text is filled with preenchimento.
std::string bordada(const std::string& texto, char preenchimento = ' ') {
    return "| " + rtl::PadRight(rtl::Copy(texto, 1, 76), 76, preenchimento) + " |";
}

// One function shared by the whole program, created on first use so that registration can happen
// at any time. While it is empty, the text page is used.
std::function<void(const std::vector<std::string>&)>& semImpressora() {
    static std::function<void(const std::vector<std::string>&)> f;
    return f;
}

}  // namespace

// Replaces any earlier function; registering an empty one brings the text page back.
void RegistrarImpressaoValeTrocoSemImpressora(std::function<void(const std::vector<std::string>& Linhas)> Imprimir) {
    semImpressora() = std::move(Imprimir);
}

// Gives one output line for each input line, even when only tags were in it: "<n>A</n>" becomes
// "A". Anything between "<" and a later ">" counts as a tag, including text from a voucher's
// fields.
std::vector<std::string> LinhasSemMarcacao(const std::vector<std::string>& Linhas) {
    std::vector<std::string> r;
    for (const std::string& l : Linhas) {
        std::string t;
        for (size_t i = 0; i < l.size(); ++i) {
            // A "<" with no ">" after it is ordinary text and is kept.
            const size_t fim = l[i] == '<' ? l.find('>', i) : std::string::npos;
            if (fim != std::string::npos) {
                // A single line tag stands for a dashed line.
                if (l.compare(i, fim - i + 1, "</linha_simples>") == 0) t += std::string(48, '-');
                // Moves to the ">"; the loop's own increment then steps past it.
                i = fim;
            } else {
                t += l[i];
            }
        }
        r.push_back(t);
    }
    return r;
}

std::unique_ptr<dev::TREZoPosPrinter> ImpressoraValeTroco(db::TIBDatabase* BancoDados) {
    TParametros p(BancoDados);
    const int modelo = p.GetINF_Modelo();
    // A null result is a normal answer here: ImprimirValeTroco takes it as having no receipt
    // printer.
    if (modelo > 13) return nullptr;
    auto impressora = std::make_unique<dev::TREZoPosPrinter>();
    impressora->SetModelo(static_cast<dev::TREZoPosPrinterModelo>(modelo));
    impressora->Porta = p.GetPortaINFPosPrinter();
    impressora->Serial.Baud = p.GetINF_BaudRate();
    impressora->PaginaDeCodigo = modelo == 2 ? dev::pc850 : modelo == 3 ? dev::pc1252 : dev::pcNenhuma;
    impressora->LinhasEntreCupons = LerConfiguracaoInt("nfce.linhas_entre_cupons", 5, false, BancoDados);
    // Handed over configured but not activated; ImprimirValeTroco activates it when it prints.
    return impressora;
}

std::vector<std::string> LinhasValeTroco(const TValeTroco& v, db::TIBDatabase* BancoDados) {
    // The company block, condensed to the end of the receipt.
    std::vector<std::string> l = CabecalhoEmpresaCupom(false, BancoDados);
    // Overwrites the last header line with a rule, which needs CabecalhoEmpresaCupom to return at
    // least one line.
    l.back() = "</linha_simples>";
    // Centred lines assume 48 columns, the same width LinhasSemMarcacao gives a dashed line.
    // Numbers are padded to six digits, so 42 prints as 000042.
    const std::vector<std::string> corpo = {
        "",
        "<ce><n><e>VALE-TROCO</e></n></ce>",
        "<ce><n><e>(R$ " + dinheiro(v.Valor) + ")</e></n></ce>",
        "",
        "NUMERO: " + rtl::Format("%6.6d", {v.Numero}),
        "EMISSÃO: " + rtl::FormatDateTime("dd/mm/yyyy", v.Emissao),
        "DESTINATÁRIO: " + v.Destinatario,
        "",
        "VALOR POR EXTENSO: " + ValorPorExtenso(v.Valor.ToDouble()) + std::string(20, '*'),
        "", "", "", "",
        Centralizar(std::string(24, '-'), 48),
        Centralizar("Assinatura", 48),
        "",
        "</linha_simples>",
        LinhaOperadorCupom(BancoDados),
        "</linha_simples>"};
    l.insert(l.end(), corpo.begin(), corpo.end());
    return l;
}

TPaginaTexto PaginaValeTroco(const TValeTroco& v, db::TIBDatabase* BancoDados) {
    TParametros p(BancoDados);
    TPaginaTexto pg(43, 80, 10, 8);
    // The next free row, counted from 1. Rows are placed through it because the amount in words
    // takes a varying number of them.
    int n = 1;
    const std::string borda = "+" + std::string(78, '-') + "+";
    pg.Escrever(n++, 1, borda);
    pg.Escrever(n++, 1, bordada(p.GetNome() + " - " + p.GetRazaoSocial()));
    // The pieces add up to the 80 columns of the border: 8 + 30 + 12 + 28 + 2.
    pg.Escrever(n++, 1,
                "| CNPJ: " + rtl::PadRight(FormatarCPFCNPJ(p.GetCNPJCPF()), 30) + "INSC. EST.: " +
                    rtl::PadRight(p.GetInscricaoEstadual(), 28) + " |");
    pg.Escrever(n++, 1, bordada(Concatenar({p.GetLogradouro(), p.GetNumero(), p.GetBairro()}, ", ")));
    pg.Escrever(n++, 1, bordada(Concatenar({p.GetCEP(), p.GetCidade(), p.GetUF()}, " - ")));
    pg.Escrever(n++, 1, bordada(""));
    // The row does not advance here: the empty frame is written first and the title goes over it
    // from column 3. At double width, 36 characters take 72 of the 76 inner columns.
    pg.Escrever(n, 1, bordada(""));
    pg.Escrever(n++, 3, Centralizar("VALE-TROCO", 36), etExpandido);
    pg.Escrever(n, 1, bordada(""));
    pg.Escrever(n++, 3, Centralizar("(R$ " + dinheiro(v.Valor) + ")", 36), etExpandido);
    pg.Escrever(n++, 1, bordada(""));
    pg.Escrever(n++, 1, bordada("NUMERO: " + rtl::Format("%6.6d", {v.Numero})));
    pg.Escrever(n++, 1, bordada("DATA: " + rtl::FormatDateTime("dd/mm/yyyy", v.Emissao)));
    pg.Escrever(n++, 1, bordada("DESTINATÁRIO:  " + v.Destinatario));
    // The loop below ends because QuebrarTexto takes each piece off the front of extenso.
    // Asterisks fill the rest of each row, leaving no blank space after the amount.
    std::string extenso = "VALOR POR EXTENSO: " + ValorPorExtenso(v.Valor.ToDouble());
    while (!extenso.empty()) pg.Escrever(n++, 1, bordada(QuebrarTexto(extenso, 76), '*'));
    // Only the first 76 characters fit this row, although the dialog accepts 200; the whole text
    // stays in VALE.
    pg.Escrever(n++, 1, bordada(v.Historico));
    pg.Escrever(n++, 1, bordada(""));
    pg.Escrever(n++, 1, "|" + std::string(45, ' ') + std::string(31, '_') + "  |");
    pg.Escrever(n++, 1, "|" + std::string(57, ' ') + "Assinatura" + std::string(11, ' ') + "|");
    pg.Escrever(n++, 1, bordada(""));
    // With the amount in words on one row this is row 19 of 43; each further row of words pushes
    // it down by one.
    pg.Escrever(n, 1, borda);
    return pg;
}

bool ValeTrocoCadastrado(int Numero, db::TIBDatabase* BancoDados) {
    TValeTroco v;
    return lerVale(Numero, v, BancoDados);
}

void ImprimirValeTroco(dev::TREZoPosPrinter* Impressora, int Numero, db::TIBDatabase* BancoDados) {
    TValeTroco v;
    // An unknown number ends quietly before any printer is touched.
    if (!lerVale(Numero, v, BancoDados)) return;
    if (!Impressora) {
        // The registered function takes precedence over the text page and gets plain lines, as it
        // may not understand the tags.
        if (semImpressora()) semImpressora()(LinhasSemMarcacao(LinhasValeTroco(v, BancoDados)));
        else ImprimirPaginaTexto(PaginaValeTroco(v, BancoDados), "Vale troco", false);
        return;
    }
    // A setting of zero or below still prints one copy.
    const int vias = std::max(1, LerConfiguracaoInt("pdv.vale_troco.qtd_vias", 1, false, BancoDados));
    // The whole receipt, from reset and logo to paper cut, is sent as a single text, and the
    // copies are left to the vias argument.
    std::string texto = "</zera>\n</ce></logo>\n</ae>\n";
    for (const std::string& l : LinhasValeTroco(v, BancoDados)) texto += l + "\n";
    texto += "</corte>\n";
    // The caller's printer may already be active; one fresh from ImpressoraValeTroco is not.
    if (!Impressora->Ativo()) Impressora->Ativar();
    Impressora->Imprimir(texto, false, true, true, vias);
}

int EmitirValeTroco(dev::TREZoPosPrinter* Impressora, const std::string& Destinatario, const std::string& Historico,
                    rtl::Currency Valor, rtl::TDateTime Emissao, db::TIBDatabase* BancoDados) {
    // Declared outside the try so that the log can show it; 000000 there means that GenID itself
    // failed.
    int numero = 0;
    try {
        // Generators stand outside transactions, so an insert that fails leaves a gap in the
        // numbering.
        numero = GenID("GEN_VALE_NUMERO", 1, BancoDados);
        NaTransacaoPropria(BancoDados, [&](db::TIBSQL& q) {
            q.SQL().SetText("insert into VALE (NUMERO, EMISSAO, DESTINATARIO, VALOR, HISTORICO, VALIDADE, RESPONSAVEL) "
                            "values (:NUMERO, :EMISSAO, :DESTINATARIO, :VALOR, :HISTORICO, :VALIDADE, :RESPONSAVEL);");
            q.ParamByName("NUMERO")->SetAsInteger(numero);
            // Drops the time of day: 45000.75 is stored as 45000.
            q.ParamByName("EMISSAO")->SetAsDate(std::floor(Emissao));
            q.ParamByName("DESTINATARIO")->SetAsString(Destinatario);
            q.ParamByName("VALOR")->SetAsCurrency(Valor);
            q.ParamByName("HISTORICO")->SetAsString(Historico);
            // Stored as null: the voucher carries no expiry date.
            q.ParamByName("VALIDADE")->Clear();
            q.ParamByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo);
            q.ExecQuery();
        });
    } catch (const std::exception& e) {
        GravarLog(rtl::Format("[%s] %s (%6.6d): %s", {std::string("E"), std::string("EmitirValeTroco"), numero,
                                                      std::string(e.what())}));
        // The caller gets the same exception, and the printing stage is never reached.
        throw;
    }
    // Stored: a printer that fails only asks to try again.
    for (;;) {
        // Only the print is repeated, with the number already stored. Answering no returns that
        // number as well, so the result does not tell whether paper came out.
        try {
            ImprimirValeTroco(Impressora, numero, BancoDados);
            return numero;
        } catch (const std::exception& e) {
            GravarLog(rtl::Format("[%s] %s (%6.6d): %s", {std::string("E"), std::string("ImprimirValeTroco"), numero,
                                                          std::string(e.what())}));
            if (ui::MessageDlg(rtl::Format("O vale-troco nº %6.6d foi gravado, mas não foi impresso.\r\nMensagem: "
                                           "%s\r\n\r\nDeseja imprimir novamente?",
                                           {numero, std::string(e.what())}),
                               ui::mtError, ui::mbYesNo) != ui::mrYes)
                return numero;
        }
    }
}

// ---- The dialog ----

TFormValeTroco::TFormValeTroco(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TForm(AOwner), bd_(BancoDados) {
    SetName("FormValeTroco");
    SetCaption("Emitir vale-troco");
    SetClientWidth(384);
    SetClientHeight(188);
    // Lets the form see keys before the focused control, which the Enter handling in OnKeyPress
    // depends on.
    KeyPreview = true;
    auto rotulo = [this](const char* nome, const char* texto, int y) {
        ui::Place<ui::TLabel>(this, this, nome, 12, y + 4, 84, 15, texto);
    };
    auto caixa = [this](const char* nome, int y, int largura) {
        auto* e = ui::Place<ui::TEdit>(this, this, nome, 100, y, largura, 23);
        return e;
    };
    rotulo("lbDestinatario", "Destinatário:", 12);
    edDestinatario = caixa("edDestinatario", 12, 272);
    edDestinatario->SetMaxLength(60);
    rotulo("lbData", "Data:", 42);
    edData = ui::Place<TEdicaoData>(this, this, "edData", 100, 42, 96, 23);
    edData->DataDeDinheiro = true;
    // The date comes from the database server, not the station's clock, and the field is disabled
    // so that it can't be edited.
    edData->SetData(DataHoraServidor(BancoDados));
    edData->SetEnabled(false);
    rotulo("lbValor", "Valor:", 72);
    edValor = ui::Place<ui::TEditMoeda>(this, this, "edValor", 100, 72, 110, 23);
    edValor->Campo = "Valor";
    rotulo("lbHistorico", "Histórico:", 102);
    edHistorico = caixa("edHistorico", 102, 272);
    edHistorico->SetMaxLength(200);
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 196, 148, 84, 27, "Emitir");
    btnOK->OnClick = [this](ui::TObject*) { btnOKClick(); };
    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 288, 148, 84, 27, "Cancelar");
    // Esc acts as a click on this button.
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;
    // Enter moves to the next control.
    OnKeyPress = [this](ui::TObject*, char32_t& Key) {
        // The two buttons are left out so that Enter still presses them.
        if (Key == U'\r' && ActiveControl() != btnOK && ActiveControl() != btnCancelar) {
            Key = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };
    OnShow = [this](ui::TObject*) {
        if (edDestinatario->CanFocus()) edDestinatario->SetFocus();
    };
}

void TFormValeTroco::SetValor(rtl::Currency Valor) { edValor->SetValor(Valor); }

void TFormValeTroco::btnOKClick() {
    // Disabled before anything else so that a second click during the question or the printing
    // can't issue another voucher.
    btnOK->SetEnabled(false);
    btnCancelar->SetEnabled(false);
    // Its destructor enables the buttons again on every way out: success, a refused question or an
    // exception.
    struct TReabilitar {
        TFormValeTroco* f;
        ~TReabilitar() {
            f->btnOK->SetEnabled(true);
            f->btnCancelar->SetEnabled(true);
        }
    } reabilitar{this};
    const rtl::Currency valor = edValor->Valor();
    // Zero and negative amounts stop here, before the user is asked and before a number is drawn.
    if (valor <= rtl::Currency()) throw rtl::Exception("Valor inválido!");
    if (!Confirmar("Confirma a emissão do vale-troco?")) return;
    // Built only when no Impressora function is set, and kept alive until EmitirValeTroco returns.
    // A function that is set may itself return null, which means no receipt printer rather than
    // the station's.
    std::unique_ptr<dev::TREZoPosPrinter> daEstacao = Impressora ? nullptr : ImpressoraValeTroco(bd_);
    NumeroEmitido = EmitirValeTroco(Impressora ? Impressora() : daEstacao.get(), edDestinatario->Text(),
                                    edHistorico->Text(), valor, edData->Data(), bd_);
    // Reached only once the voucher is stored. After a refusal or a failed store the dialog stays
    // open and NumeroEmitido keeps its earlier value.
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
