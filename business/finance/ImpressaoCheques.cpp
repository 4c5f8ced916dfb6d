/*
 * Selects issued cheques from the database and prints them by one of three routes: text pages, the
 * report "Cheque1" or a cheque-printing device. ImprimirCheques picks the route from Tipo, while
 * ImprimirChequesLayout takes the text route with a form loaded from a file. The text and device
 * routes get their rows from SelecionarCheques, which rejects an empty or broken sequence before a
 * page is built or the device is activated. PaginasCheques then places the fields of the text
 * route where the form says. The remaining functions keep the print choice of each account in the
 * INI file, with the station parameters as defaults.
 */
#include "business/finance/ImpressaoCheques.h"

#include "business/finance/ModelosImpressao.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/devices/ImpressoraCheques.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

// Indexed by TFormatoImpressaoCheque, so the order here must follow the enum: entry 2 is
// ficTextoLayout, the form from a file.
const char* const NomesFormatoImpressaoCheque[4] = {
    "Texto (matricial) - layout padrão", "Gráfico (laser / jato de tinta)",
    "Texto (matricial) - layout personalizado", "Impressora de cheques"};

namespace {

std::string nomeBase(db::TIBDatabase* bd) {
    return bd ? NomeBaseDadosDe(bd->DatabaseName) : NomeBaseDados();
}

// The number made of the first six characters of a cheque number.
int seisPrimeiros(const std::string& numero) {
    // "000123-4" gives 123. Text that is no number gives 0 instead of raising an exception.
    return rtl::StrToIntDef(rtl::Trim(rtl::Copy(numero, 1, 6)), 0);
}

void imprimirTexto(const TModeloCheque& modelo, const std::vector<TChequeSelecionado>& cheques, bool visualizar,
                   db::TIBDatabase* bd) {
    ImprimirPaginaTexto(PaginasCheques(modelo, cheques, bd), "Impressão de cheques", visualizar);
}

// Prints cheque by cheque while the operator feeds the paper. A cancelled prompt or a refused
// retry ends the run by a normal return, so the caller goes on and the cheques printed before it
// stay printed.
void imprimirDispositivo(const std::vector<TChequeSelecionado>& cheques, db::TIBDatabase* bd) {
    TParametros p(bd);
    dev::TConfigImpressoraCheques c;
    c.Modelo = p.GetCHQ_Modelo();
    c.Porta = p.GetCHQ_PortaSerial();
    c.BaudRate = p.GetCHQ_BaudRate();
    c.DataBits = p.GetCHQ_DataBits();
    c.Paridade = p.GetCHQ_Parity();
    c.StopBits = p.GetCHQ_StopBits();
    c.Handshaking = p.GetCHQ_Handshaking();
    c.ArquivoConfig = p.GetCHQ_ArquivoConfig();
    const std::string cidade = p.GetCidade();
    auto impressora = dev::CriarImpressoraCheques(c);
    struct TDesativar {
        dev::TImpressoraCheques& i;
        ~TDesativar() {
            // A destructor is noexcept by default, so an exception leaving it would end the
            // program; an error while deactivating is swallowed instead.
            try {
                i.Desativar();
            } catch (...) {
            }
        }
    };
    impressora->Ativar();
    // Built after Ativar, so a failed activation is not followed by Desativar. Being declared
    // after impressora it is destroyed first, while the device object still exists, on each early
    // return and exception as well.
    TDesativar desativar{*impressora};
    for (const TChequeSelecionado& ch : cheques) {
        const int numero = seisPrimeiros(ch.NumCheque);
        // Repeats the same cheque until it prints. After an error and a Yes the loop goes back to
        // the positioning prompt, so the operator can insert the paper again.
        for (;;) {
            if (ui::MessageDlg(rtl::Format("Posicione o cheque %6.6d na impressora e selecione OK", {numero}),
                               ui::mtConfirmation, ui::mbOKCancel) != ui::mrOk)
                return;
            dev::TChequeImpressao d;
            d.Banco = ch.NumBanco;
            d.Favorecido = ch.Favorecido;
            d.Data = ch.DataEmissao;
            d.Valor = ch.Valor;
            // Filled for post-dated cheques: issued on the 10th and due on the 25th gives the
            // 25th, while a due date equal to or before the issue gives 0.
            d.BomPara = ch.DataVencto > ch.DataEmissao ? ch.DataVencto : 0;
            d.Cidade = cidade;
            d.Observacao = ch.Observacao;
            try {
                impressora->Imprimir(d);
                break;
            } catch (const std::exception& e) {
                if (ui::MessageDlg(rtl::Format("Ocorreu um erro na impressão do cheque %6.6d.\r\nMensagem: "
                                               "%s\r\nTentar novamente?",
                                               {numero, std::string(e.what())}),
                                   ui::mtError, ui::mbYesNo) != ui::mrYes)
                    return;
            }
        }
    }
}

void relatorioCheque1(const TSelecaoCheques& s, bool visualizar, db::TIBDatabase* bd) {
    auto valor = [](int v) { return v > 0 ? rtl::Variant(v) : rtl::Variant(); };
    auto data = [](rtl::TDateTime d) { return d > 0 ? rtl::Variant::FromDate(d) : rtl::Variant(); };
    TDMRelatorio& r = DMRelatorio();
    if (bd && r.BancoDados() != bd) r.SetBancoDados(bd);
    r.Executar("Cheque1",
               {{"CONTA", s.Conta}, {"CHEQUE_INICIAL", valor(s.ChequeInicial)}, {"CHEQUE_FINAL", valor(s.ChequeFinal)},
                {"OPERACAO_INICIAL", valor(s.LancamentoInicial)}, {"OPERACAO_FINAL", valor(s.LancamentoFinal)},
                {"DATA_INICIAL", data(s.DataInicial)}, {"DATA_FINAL", data(s.DataFinal)},
                {"FOLHA_INICIAL", s.Folha}},
               visualizar);
}

}  // namespace

std::string ChaveImpressaoCheque(int Conta, db::TIBDatabase* BancoDados) {
    return rtl::Format("ImpressaoCheque.%s.%d", {nomeBase(BancoDados), Conta});
}

TConfigImpressaoCheque LerConfigImpressaoCheque(int Conta, db::TIBDatabase* BancoDados) {
    TParametros p(BancoDados);
    const std::string secao = ChaveImpressaoCheque(Conta, BancoDados);
    TConfigImpressaoCheque c;
    // Each key falls back on its own: an account with a stored Formato but no Layout still gets
    // the Layout of the parameters.
    c.Formato = GetIniFile().ReadInteger(secao, "Formato", static_cast<int>(p.GetTipoImpressaoCheque()));
    c.Layout = GetIniFile().ReadString(secao, "Layout", p.GetLayoutCheque());
    return c;
}

void GravarConfigImpressaoCheque(int Conta, const TConfigImpressaoCheque& Config, db::TIBDatabase* BancoDados) {
    const std::string secao = ChaveImpressaoCheque(Conta, BancoDados);
    GetIniFile().WriteInteger(secao, "Formato", Config.Formato);
    GetIniFile().WriteString(secao, "Layout", Config.Layout);
    GetIniFile().UpdateFile();
}

std::string DocumentosPagos(int NumLancto, db::TIBDatabase* BancoDados) {
    int linhas = 0;
    std::string texto;
    // The joins are inner, so a payment whose title has no purchase gives no row and does not
    // count.
    ConsultarLinhas(
        "select PG.NUMERO_DOCUMENTO, CP.NOTAFISCAL\nfrom CHEQUE_PAGAMENTO CHP\n"
        "inner join PAGAMENTOS PM on (PM.ID = CHP.PAGAR_ID and PM.NUMPAG = CHP.PAGAMENTO_NUMPAG)\n"
        "inner join PAGAR PG on (PG.ID = PM.ID)\ninner join COMPRAS CP on (CP.NUMPEDIDO = PG.COMPRA)\n"
        "where CHP.CHEQUE_NUMLANCTO = :NUMLANCTO",
        [&](db::TIBSQL& q) { q.ParamByName("NUMLANCTO")->SetAsInteger(NumLancto); },
        [&](db::TIBSQL& q) {
            // Each row overwrites texto, so its content is meaningful just when the count ends at
            // 1.
            ++linhas;
            std::vector<std::string> partes;
            for (const char* n : {"NUMERO_DOCUMENTO", "NOTAFISCAL"}) {
                const std::string v = rtl::Trim(q.FieldByName(n)->AsString());
                if (!v.empty()) partes.push_back(v);
            }
            texto = partes.size() == 2 ? partes[0] + ", " + partes[1] : partes.empty() ? std::string() : partes[0];
        },
        BancoDados);
    return linhas == 1 ? texto : std::string();
}

// Reads the rows, checks the numbering and then looks up the paid documents, which costs one query
// per cheque. Either exception leaves the caller without a list, so no part of a faulty selection
// gets printed.
std::vector<TChequeSelecionado> SelecionarCheques(const TSelecaoCheques& s, db::TIBDatabase* BancoDados) {
    std::vector<TChequeSelecionado> r;
    ConsultarLinhas(
        "select CH.NUMLANCTO\n, CH.DATAEMISSAO\n, CH.DATAVENCTO\n, CH.NUMCHEQUE\n, CH.VALOR\n, CH.FAVORECIDO\n"
        ", CT.NUMBANCO\n, CH.OBSERVACOES\nfrom CHEQUES CH\ninner join CONTAS CT on (CT.CODIGO = CH.CONTA)\n"
        "where (CH.NUMLANCTO between coalesce(:LANCINI, CH.NUMLANCTO) and coalesce(:LANCFIN, CH.NUMLANCTO))\n"
        "and (CH.DATAEMISSAO between coalesce(:DATAINI, CH.DATAEMISSAO) and coalesce(:DATAFIN, CH.DATAEMISSAO))\n"
        "and (CH.NUMCHEQUE between coalesce(:NUMCHEQUEINI, CH.NUMCHEQUE) and coalesce(:NUMCHEQUEFIN, "
        "CH.NUMCHEQUE))\nand (CH.CONTA = :CONTA or :CONTA = 0)\nand (CH.TIPO = 'E')\norder by CH.NUMCHEQUE",
        [&](db::TIBSQL& q) {
            // An unset limit is sent as null and coalesce replaces it with the row's own value,
            // which leaves that side of the range open. ChequeInicial 100 with ChequeFinal 0 thus
            // selects from 100 upwards.
            auto inteiro = [&](const char* n, int v) {
                if (v > 0) q.ParamByName(n)->SetAsInteger(v);
                else q.ParamByName(n)->Clear();
            };
            auto data = [&](const char* n, rtl::TDateTime v) {
                if (v > 0) q.ParamByName(n)->SetAsDateTime(v);
                else q.ParamByName(n)->Clear();
            };
            inteiro("LANCINI", s.LancamentoInicial);
            inteiro("LANCFIN", s.LancamentoFinal);
            data("DATAINI", s.DataInicial);
            data("DATAFIN", s.DataFinal);
            inteiro("NUMCHEQUEINI", s.ChequeInicial);
            inteiro("NUMCHEQUEFIN", s.ChequeFinal);
            // Sent as 0 and not as null, since the statement tests :CONTA = 0 to take every
            // account.
            q.ParamByName("CONTA")->SetAsInteger(s.Conta);
        },
        [&](db::TIBSQL& q) {
            TChequeSelecionado c;
            c.NumLancto = q.FieldByName("NUMLANCTO")->AsInteger();
            c.DataEmissao = q.FieldByName("DATAEMISSAO")->AsDateTime();
            c.DataVencto = q.FieldByName("DATAVENCTO")->AsDateTime();
            c.NumCheque = q.FieldByName("NUMCHEQUE")->AsString();
            c.Valor = q.FieldByName("VALOR")->AsCurrency();
            c.Favorecido = q.FieldByName("FAVORECIDO")->AsString();
            c.NumBanco = q.FieldByName("NUMBANCO")->AsString();
            r.push_back(std::move(c));
        },
        BancoDados);
    if (r.empty()) throw rtl::Exception("Nenhum registro selecionado");
    // Starts one below the first number, so the first cheque always fits. With 101, 102, 104 the
    // third step expects 103, and the message names 103, the missing number. A repeated number, as
    // two accounts may give, fails as well.
    int esperado = seisPrimeiros(r.front().NumCheque) - 1;
    for (const TChequeSelecionado& c : r) {
        ++esperado;
        if (seisPrimeiros(c.NumCheque) != esperado)
            throw rtl::Exception(rtl::Format("Sequência inválida. Cheque: '%s'", {FormatarNumeroCheque(esperado)}));
    }
    for (TChequeSelecionado& c : r) c.Observacao = DocumentosPagos(c.NumLancto, BancoDados);
    return r;
}

TPaginaTexto PaginasCheques(const TModeloCheque& m, const std::vector<TChequeSelecionado>& cheques,
                            db::TIBDatabase* BancoDados) {
    TPaginaTexto pagina(m.Linhas, m.Colunas, CaracteresPorPolegada(m.TamanhoFonte), 8);
    pagina.EstiloPadrao = etNegrito;
    const std::string cidade = TParametros(BancoDados).GetCidade();
    bool primeiro = true;
    for (const TChequeSelecionado& c : cheques) {
        if (!primeiro) pagina.NovaPagina();
        primeiro = false;
        auto escrever = [&](TModeloCheque::TItem item, std::string texto) {
            const TItemModelo& i = m.Itens[item];
            // X is the line and Y the column, both counted from 1.
            if (i.X < 1 || i.Y < 1 || i.X > m.Linhas) return;   // not placed on this form
            pagina.Escrever(i.X, i.Y, texto, etNegrito);
        };
        auto cortado = [&](TModeloCheque::TItem item, const std::string& texto) {
            const int t = m.Itens[item].Tamanho;
            return t > 0 ? rtl::Copy(texto, 1, t) : texto;
        };
        std::string extenso = ValorPorExtenso(c.Valor.ToDouble());
        // Adds Colunas * 2 pairs of " *", four characters for each column of the form, so that
        // there is filler for the rest of the two lines after the words.
        for (int k = 0; k < m.Colunas * 2; ++k) extenso += " *";
        const std::string linha1 = QuebrarTexto(extenso, std::max(1, m.Itens[TModeloCheque::ValorExtenso1].Tamanho));
        const std::string linha2 =
            QuebrarTexto(extenso, std::max(1, m.Itens[TModeloCheque::ValorExtenso2].Tamanho));
        const TItemModelo& ano = m.Itens[TModeloCheque::AnoEmissao];
        escrever(TModeloCheque::Valor, "(" + rtl::FormatCurr(",0.00", c.Valor) + ")");
        escrever(TModeloCheque::ValorExtenso1, rtl::Trim(linha1));
        escrever(TModeloCheque::ValorExtenso2, rtl::Trim(linha2));
        escrever(TModeloCheque::Favorecido, cortado(TModeloCheque::Favorecido, c.Favorecido));
        escrever(TModeloCheque::Cidade, cidade);
        escrever(TModeloCheque::DiaEmissao, rtl::FormatDateTime("dd", c.DataEmissao));
        escrever(TModeloCheque::MesEmissao, rtl::FormatDateTime("mmmm", c.DataEmissao));
        escrever(TModeloCheque::AnoEmissao, rtl::FormatDateTime(ano.Mascara.empty() ? "yyyy" : ano.Mascara, c.DataEmissao));
        // The whole part of a TDateTime is the day, so times are ignored: 45000.25 and 45000.75
        // count as the same date and print no "BOM PARA".
        if (static_cast<int>(c.DataVencto) != static_cast<int>(c.DataEmissao))
            escrever(TModeloCheque::Vencimento, "BOM PARA: " + rtl::DateToStr(c.DataVencto));
        escrever(TModeloCheque::Observacao, cortado(TModeloCheque::Observacao, c.Observacao));
    }
    return pagina;
}

void ImprimirCheques(const TSelecaoCheques& Selecao, bool Visualizar, int Modelo, int Tipo,
                     db::TIBDatabase* BancoDados) {
    if (Tipo == ficImpressoraCheques) {
        const std::vector<TChequeSelecionado> cheques = SelecionarCheques(Selecao, BancoDados);
        if (!Visualizar) imprimirDispositivo(cheques, BancoDados);
        // The copy opens on screen whatever Visualizar says, and also after the operator has
        // cancelled the device run.
        if (TParametros(BancoDados).GetCHQ_ImprimirCopia()) relatorioCheque1(Selecao, true, BancoDados);
        return;
    }
    if (Tipo == ficGrafico) {
        // SelecionarCheques is not called on this route; the report receives the limits of the
        // selection as they are.
        relatorioCheque1(Selecao, Visualizar, BancoDados);
        return;
    }
    // Any other Tipo ends up here, ficTextoLayout included, and prints on the built-in form, for
    // which 0 is the one accepted number.
    if (Modelo != 0) throw rtl::Exception(rtl::Format("Modelo de cheque '%d' inválido", {Modelo}));
    const std::vector<TChequeSelecionado> cheques = SelecionarCheques(Selecao, BancoDados);
    const TModeloCheque modelo = TModeloCheque::Padrao();
    // Written again at each print on the built-in form. The pages come from the form in memory, so
    // edits to that file do not change this output.
    modelo.Salvar(ArquivoModeloPadrao(Modelo, ".lch"));
    imprimirTexto(modelo, cheques, Visualizar, BancoDados);
}

void ImprimirChequesLayout(const TSelecaoCheques& Selecao, bool Visualizar, const std::string& ArquivoLayout,
                           db::TIBDatabase* BancoDados) {
    TModeloCheque modelo;
    modelo.Carregar(ArquivoLayout);
    imprimirTexto(modelo, SelecionarCheques(Selecao, BancoDados), Visualizar, BancoDados);
}

}  // namespace quarv
