// The receivables maintenance selection of TDMReceber: the open titles with
// what each costs today, their situation changed together in one commit, or
// a renegotiation of them started.
#include <array>

#include "business/finance/ReceberDados.h"
#include "business/finance/RenegociacaoReceberDados.h"
#include "common/EncargosReceber.h"
#include "common/FuncoesSQL.h"
#include "common/Global.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/AbrirCadastro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/ControlesCadastro.h"
#include "framework/Interfaces.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;
using rtl::TDateTime;

namespace {
// Position in the list and situation code are separate numbers that agree for the first three
// entries and then part: position 3 is "Em Carteira" with code 6, and position 4 is "Advogado"
// with code 3.
struct TSituacaoOferecida {
    const char* Nome;
    int Codigo;
};
// ListaSituacoesReceber and CodigoSituacaoReceber both read this one array, so a position in the
// list finds its own code. Reordering the entries changes what is shown without breaking that tie,
// as long as a position is not stored anywhere.
constexpr std::array<TSituacaoOferecida, 7> SituacoesOferecidas = {{{"Pendente", 0},
                                                                    {"Quitada", 1},
                                                                    {"Em Cobrança", 2},
                                                                    {"Em Carteira", 6},
                                                                    {"Advogado", 3},
                                                                    {"Perdida", 4},
                                                                    {"SPC/Serasa", 5}}};
// This clause has to remain the last line of the selection's SQL, because OrdenarSelecao changes
// the order by overwriting the last line, whatever it holds.
constexpr const char* OrdemInicialSelecao = "order by RC.DATAVENCTO";
}  // namespace

// The caller owns the list. The index of a name in it is the Posicao that CodigoSituacaoReceber
// expects.
std::unique_ptr<rtl::TStringList> ListaSituacoesReceber() {
    auto lista = std::make_unique<rtl::TStringList>();
    for (const TSituacaoOferecida& s : SituacoesOferecidas) lista->Add(s.Nome);
    return lista;
}

// Position 6 gives code 5, while 7 and negative values raise. A pick list with nothing chosen,
// which commonly reports -1, therefore ends in a message and not in a read outside the array.
int CodigoSituacaoReceber(int Posicao) {
    if (Posicao < 0 || Posicao >= static_cast<int>(SituacoesOferecidas.size()))
        throw rtl::Exception("Situação da conta a receber fora do limite");
    return SituacoesOferecidas[static_cast<size_t>(Posicao)].Codigo;
}

void TDMReceber::prepararSelecao() {
    db::TIBQuery& q = qrySelecao;
    q.Name = "qrySelecao";
    q.SetTransaction(&trSelecao);
    // Each optional filter carries its own off switch. CLIENTE and NUMFATURA match any row when 0,
    // and each date bound is ignored while its "tem" companion is 0. Settled titles (situation 1)
    // stay out in every case, lost ones (4) unless MOSTRAR_PERDIDAS is 1.
    q.SQL().SetText(
        "select RC.NUMDOC, RC.SITUACAO, RC.DATAEMISSAO, RC.DATALANCTO, NF.NUMERO, RC.CLIENTE, PE.NOME_RAZAOSOCIAL,\n"
        "RC.HISTORICO, RC.DATAVENCTO, RC.VALOR, RC.VALOR_MULTA, RC.JUROS, RC.DESCONTO, RC.PROMOCIONAL,\n"
        "RC.TAXA_COBRANCA, RC.VALOR_COMISSAO, RC.VALORREC, RC.VALOR_RENEGOCIADO, RC.VALOR_DEVIDO, RC.DATA_SITUACAO,\n"
        "RC.NUMFATURA, "
        "RC.VALORFATURA, RC.DATA_CARENCIA, RC.ULTREC, RC.TAXAMULTA, RC.TAXAJUROS, RC.CARENCIA,\n"
        "RC.TAXA_COBRANCA_ATUAL, RC.PERC_COMISSAO_ATUAL\n"
        "from RECEBER RC\n"
        "left join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
        "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = RC.ID_NOTAFISCAL)\n"
        "where (RC.CLIENTE = :CLIENTE or :CLIENTE = 0)\n"
        "and (:temEMISSAO_INICIAL = 0 or RC.DATAEMISSAO >= :EMISSAO_INICIAL)\n"
        "and (:temEMISSAO_FINAL = 0 or RC.DATAEMISSAO <= :EMISSAO_FINAL)\n"
        "and (:temVENCIMENTO_INICIAL = 0 or RC.DATAVENCTO >= :VENCIMENTO_INICIAL)\n"
        "and (:temVENCIMENTO_FINAL = 0 or RC.DATAVENCTO <= :VENCIMENTO_FINAL)\n"
        "and (RC.NUMFATURA = :NUMFATURA or :NUMFATURA = 0)\n"
        "and RC.SITUACAO <> 1\n"
        "and (:MOSTRAR_PERDIDAS = 1 or RC.SITUACAO <> 4)\n"
        "and RC.VALOR_DEVIDO > 0\n" +
        std::string(OrdemInicialSelecao));
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* origem) {
        return AdicionarCampoOrigem(q, nome, tipo, tamanho, rotulo, origem);
    };
    // The origin is built as "RC." plus the field name, so this helper fits only columns of
    // RECEBER whose field has the same name as the column.
    auto valor = [&](const char* nome, const char* rotulo) {
        db::TField* f = campo(nome, TFieldType::ftBCD, 4, rotulo, (std::string("RC.") + nome).c_str());
        f->DisplayFormat = ",0.00##";
        return f;
    };
    campo("NUMDOC", TFieldType::ftString, 11, "Docto. Nº", "RC.NUMDOC");
    // Only the displayed text changes, to the code, a dash and the situation's name. The field
    // still holds the integer, which CorLinhaSelecao compares.
    campo("SITUACAO", TFieldType::ftInteger, 0, "Situação", "RC.SITUACAO")->OnGetText =
        [](db::TField& f, std::string& s, bool) {
            s = f.IsNull() ? std::string() : f.AsString() + "-" + NomeSituacaoReceber(f.AsInteger());
        };
    campo("DATAEMISSAO", TFieldType::ftDate, 0, "Emissão", "RC.DATAEMISSAO");
    campo("DATALANCTO", TFieldType::ftDate, 0, "Lançamento", "RC.DATALANCTO");
    campo("NUMERO", TFieldType::ftInteger, 0, "NF Nº", "NF.NUMERO");
    campo("CLIENTE", TFieldType::ftInteger, 0, "Devedor", "RC.CLIENTE");
    campo("NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Nome do Devedor", "PE.NOME_RAZAOSOCIAL");
    campo("HISTORICO", TFieldType::ftString, 40, "Histórico", "RC.HISTORICO");
    campo("DATAVENCTO", TFieldType::ftDate, 0, "Vencimento", "RC.DATAVENCTO");
    valor("VALOR", "Valor Doc. R$");
    valor("VALOR_MULTA", "Multa R$");
    valor("JUROS", "Juros R$");
    valor("DESCONTO", "Desconto R$");
    valor("PROMOCIONAL", "Promocional R$");
    valor("TAXA_COBRANCA", "Taxa Cob. R$");
    valor("VALOR_COMISSAO", "Comissão R$");
    valor("VALORREC", "Valor Recebido R$");
    // Hidden but needed: the calculated fields below read this column by name on each row, as they
    // do the other hidden rates and dates. Dropping one from the query breaks the calculation or
    // the row colour.
    valor("VALOR_RENEGOCIADO", "Renegociado R$")->Visible = false;
    valor("VALOR_DEVIDO", "Valor Devido R$");
    campo("DATA_SITUACAO", TFieldType::ftDate, 0, "Data Situação", "RC.DATA_SITUACAO");
    campo("NUMFATURA", TFieldType::ftInteger, 0, "Fatura Nº", "RC.NUMFATURA");
    valor("VALORFATURA", "Valor da Fatura R$");
    campo("DATA_CARENCIA", TFieldType::ftDate, 0, "Data carência", "RC.DATA_CARENCIA")->Visible = false;
    campo("ULTREC", TFieldType::ftDate, 0, "Último recebimento", "RC.ULTREC")->Visible = false;
    campo("TAXAMULTA", TFieldType::ftFloat, 0, "Multa %", "RC.TAXAMULTA")->Visible = false;
    campo("TAXAJUROS", TFieldType::ftBCD, 3, "Juros %", "RC.TAXAJUROS")->Visible = false;
    campo("CARENCIA", TFieldType::ftInteger, 0, "Carência", "RC.CARENCIA")->Visible = false;
    valor("TAXA_COBRANCA_ATUAL", "Taxa cob. atual R$")->Visible = false;
    campo("PERC_COMISSAO_ATUAL", TFieldType::ftFloat, 0, "Comissão %", "RC.PERC_COMISSAO_ATUAL")->Visible = false;
    // These carry the same captions as the stored columns VALOR_MULTA, JUROS, DESCONTO and
    // VALOR_DEVIDO. The stored ones show what the row holds, these what the title costs on
    // FDiaSelecao.
    const std::pair<const char*, const char*> calculados[] = {
        {"CVALOR_MULTA", "Multa R$"}, {"CJUROS", "Juros R$"}, {"CDESCONTO", "Desconto R$"}, {"CDEVIDO", "Valor Devido R$"}};
    for (const auto& [nome, rotulo] : calculados) {
        db::TField* f = q.AddField(nome, TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
        f->SetDisplayLabel(rotulo);
        f->DisplayFormat = ",0.00##";
    }
    // What each title costs on the shop's day, valued as the settlement
    // values it on that date: the promotional discount the stored balance
    // still takes off is lost once the day is past the grace.
    q.OnCalcFields = [this](db::TDataSet& d) {
        // A null amount counts as zero here, and a null date as day 0 in the next helper, so
        // incomplete rows still get a value.
        auto m = [&](const char* c) {
            db::TField* f = d.FieldByName(c);
            return f->IsNull() ? Currency() : f->AsCurrency();
        };
        auto data = [&](const char* c) {
            db::TField* f = d.FieldByName(c);
            return f->IsNull() ? TDateTime(0) : f->AsDateTime();
        };
        const TDateTime hoje = FDiaSelecao;
        const int carencia = d.FieldByName("CARENCIA")->AsInteger();
        const TDateTime vencimento = data("DATAVENCTO");
        // The order of the calls matters: fine, interest and early-payment discount start from
        // this balance, and the commission is worked out from the balance and those three results.
        const Currency saldo = CalcularSaldoAtualizado(
            carencia, false, m("VALOR"), m("VALOR_MULTA"), m("JUROS"), m("DESCONTO"), m("PROMOCIONAL"),
            m("TAXA_COBRANCA"), m("VALOR_COMISSAO"), m("VALORREC"), m("VALOR_RENEGOCIADO"), vencimento, hoje);
        const double taxaJuros = d.FieldByName("TAXAJUROS")->AsFloat();
        const Currency multa = CalcularMulta(carencia, m("VALOR"), saldo, vencimento, hoje,
                                             d.FieldByName("TAXAMULTA")->AsFloat(), m("VALOR_MULTA"));
        const Currency juros = CalcularJuros(carencia, saldo, hoje, vencimento, data("ULTREC"), taxaJuros);
        const Currency desconto = CalcularDescontoAntecipacao(FConcederDesconto, saldo, hoje, vencimento, taxaJuros);
        const Currency comissao = CalcularPercentualSaldo(FCobrarComissaoCliente, saldo, multa, juros, desconto,
                                                          d.FieldByName("PERC_COMISSAO_ATUAL")->AsFloat());
        d.FieldByName("CVALOR_MULTA")->SetAsCurrency(multa);
        d.FieldByName("CJUROS")->SetAsCurrency(juros);
        d.FieldByName("CDESCONTO")->SetAsCurrency(desconto);
        // With a balance of 100, a fine of 2, interest of 1.50, no discount and a current
        // collection fee of 3, the title costs 106.50. A commission of 5 raises that to 111.50,
        // but only when the client is the one who pays it.
        d.FieldByName("CDEVIDO")->SetAsCurrency(saldo + multa + juros - desconto + m("TAXA_COBRANCA_ATUAL") +
                                                (FCobrarComissaoCliente ? comissao : Currency()));
    };
}

// Zero stands for "no filter" in each argument. An empty result is closed again and reported as an
// exception, so after a normal return the selection has at least one row.
void TDMReceber::SelecionarTitulos(int Devedor, int Fatura, TDateTime EmissaoInicial, TDateTime EmissaoFinal,
                                   TDateTime VencimentoInicial, TDateTime VencimentoFinal) {
    db::TIBQuery& q = qrySelecao;
    if (q.Active()) q.Close();
    q.ParamByName("CLIENTE")->SetAsInteger(Devedor);
    q.ParamByName("NUMFATURA")->SetAsInteger(Fatura);
    const std::pair<const char*, TDateTime> datas[] = {{"EMISSAO_INICIAL", EmissaoInicial},
                                                       {"EMISSAO_FINAL", EmissaoFinal},
                                                       {"VENCIMENTO_INICIAL", VencimentoInicial},
                                                       {"VENCIMENTO_FINAL", VencimentoFinal}};
    for (const auto& [nome, valor] : datas) {
        // The flag is what switches the bound off. The date parameter still gets a value, day 0,
        // so that none keeps the bound of an earlier selection.
        q.ParamByName(std::string("tem") + nome)->SetAsInteger(valor > 0 ? 1 : 0);
        q.ParamByName(nome)->SetAsDate(valor > 0 ? valor : TDateTime(0));
    }
    abrirSelecao();
    if (q.IsEmpty()) {
        q.Close();
        throw rtl::Exception("Nenhum registro selecionado");
    }
}

// Shared by the first opening and by each reopening. The filter parameters keep the values
// SelecionarTitulos gave them; only the lost-titles switch is set again here.
void TDMReceber::abrirSelecao() {
    db::TIBQuery& q = qrySelecao;
    q.ParamByName("MOSTRAR_PERDIDAS")->SetAsInteger(FMostrarPerdidas ? 1 : 0);
    NovaLeitura(trSelecao);
    // The day has to be set before Open, since OnCalcFields reads it while rows are being fetched.
    // Holding it in a field values the whole selection on one day, even if midnight passes while
    // it is on screen.
    FDiaSelecao = DiaLoja(FBancoDados);
    q.Open();
}

// The bookmark would not outlast the reopening, so the row is found again by document number. The
// result of Locate is ignored: a title that has meanwhile left the selection raises nothing.
void TDMReceber::AtualizarSelecao() {
    db::TIBQuery& q = qrySelecao;
    if (!q.Active() || q.IsEmpty()) return;
    const std::string numdoc = q.FieldByName("NUMDOC")->AsString();
    q.Close();
    abrirSelecao();
    q.Locate("NUMDOC", rtl::Variant(numdoc));
}

void TDMReceber::FecharSelecao() {
    if (qrySelecao.Active()) qrySelecao.Close();
    if (trSelecao.InTransaction()) trSelecao.Commit();
}

// Unlike AtualizarSelecao, this also reopens a selection that is open but empty, because showing
// the lost titles may bring rows into it. With no current row there is no document to go back to.
void TDMReceber::SetMostrarPerdidas(bool Mostrar) {
    FMostrarPerdidas = Mostrar;
    db::TIBQuery& q = qrySelecao;
    if (!q.Active()) return;
    const std::string numdoc = q.IsEmpty() ? std::string() : q.FieldByName("NUMDOC")->AsString();
    q.Close();
    abrirSelecao();
    if (!numdoc.empty()) q.Locate("NUMDOC", rtl::Variant(numdoc));
}

// Choosing the same column twice reverses it: "order by X" becomes "order by X desc", and a third
// choice no longer matches the plain clause and goes back to ascending.
void TDMReceber::OrdenarSelecao(const db::TField& Campo) {
    db::TIBQuery& q = qrySelecao;
    db::TField* f = q.FindField(Campo.FieldName());
    // Calculated fields exist only in memory, so the database cannot sort by them; choosing one of
    // those columns changes nothing.
    if (!f || f->FieldKind() != db::TFieldKind::fkData) return;
    std::string ordem = "order by " + NomeCampoDestino(*f);
    rtl::TStringList& sql = q.SQL();
    const int ultima = sql.Count() - 1;
    if (rtl::Trim(sql[ultima]) == ordem) ordem += " desc";
    const bool ativa = q.Active();
    if (ativa) q.Close();
    sql.SetStrings(ultima, ordem);
    if (ativa) abrirSelecao();
}

// All the marked titles change in one transaction. Commit comes after the loop, so a failure at
// the fifth title leaves the first four uncommitted too. The selection on screen is not reread
// here; AtualizarSelecao does that.
void TDMReceber::AtualizarSituacaoSelecao(int Situacao, const std::vector<db::TBookmark>& Selecionados,
                                          TDateTime Data) {
    db::TIBQuery& q = qrySelecao;
    if (!q.Active() || q.IsEmpty()) return;
    db::TIBSQL atualizar;
    db::TIBTransaction* tr = CriarTransacaoBD(atualizar, FBancoDados);
    try {
        atualizar.SQL().SetText(
            "update RECEBER set SITUACAO = :SITUACAO, DATA_SITUACAO = :DATA_SITUACAO where NUMDOC = :NUMDOC");
        db::TTransactionGuard guarda(*tr);
        for (const db::TBookmark& marca : Selecionados) {
            q.GotoBookmark(marca);
            const std::string numdoc = q.FieldByName("NUMDOC")->AsString();
            atualizar.ParamByName("SITUACAO")->SetAsInteger(Situacao);
            atualizar.ParamByName("DATA_SITUACAO")->SetAsDate(Data);
            atualizar.ParamByName("NUMDOC")->SetAsString(numdoc);
            atualizar.ExecQuery();
            // The log entry is written in the same transaction as the update, so the two are
            // committed together or not at all.
            GravarLogTabela('A', "RECEBER", rtl::Variant(numdoc), FJustificativa, tr);
        }
        guarda.Commit();
    } catch (const std::exception& e) {
        // Keeps the log entry on one line. Line feeds go first, so "a", CR, LF, "b" ends as "a", a
        // slash between spaces, and "b".
        std::string texto = rtl::StringReplace(e.what(), "\n", " ", rtl::rfReplaceAll);
        texto = rtl::StringReplace(texto, "\r", " / ", rtl::rfReplaceAll);
        try {
            // A log file that cannot be written is ignored, so that the rethrow below still
            // delivers the database error and not the file error.
            quarv::GravarLog("[E] AtualizarSituacaoSelecao: " + texto);
        } catch (const rtl::EInOutError&) {
        }
        throw;
    }
}

void TDMReceber::RenegociarSelecao(const std::vector<db::TBookmark>& Selecionados) {
    db::TIBQuery& q = qrySelecao;
    if (Selecionados.empty() || !q.Active()) throw rtl::Exception("Nenhum registro selecionado");
    if (!ItemMenuPrincipalVisivel("Renegociao1")) throw rtl::Exception("Usuário sem permissão para esta operação");
    auto* dm = ui::New<TDMRenegociacaoReceber>(nullptr, FBancoDados);
    try {
        // The new record must be open before titles are added, because AdicionarTitulo returns
        // silently when the renegotiation is not being edited.
        dm->Novo();
        int devedor = 0;
        for (const db::TBookmark& marca : Selecionados) {
            if (!q.BookmarkValid(marca)) continue;
            q.GotoBookmark(marca);
            const int cliente = q.FieldByName("CLIENTE")->AsInteger();
            // Zero means that no debtor is known yet. The first valid title sets PESSOA, and later
            // titles must match it. For clients 7, 7, 9 the third title abandons the new record
            // and raises.
            if (devedor == 0) {
                devedor = cliente;
                dm->TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(devedor);
            } else if (cliente != devedor) {
                dm->Desistir();
                throw rtl::Exception(
                    "Renegociação de múltiplos devedores não permitida. Selecione títulos de um devedor apenas");
            }
            dm->AdicionarTitulo(q.FieldByName("NUMDOC")->AsString());
        }
        dm->TabelaDetalhe.First();
        if (!AbrirCadastroModal("Renegociao1", *dm, true)) ServicoIndisponivel("Renegociação de contas a receber");
    } catch (...) {
        ui::Free(dm);
        throw;
    }
    ui::Free(dm);
}

// The first test that holds decides, so the order is the priority: lost, past the grace date, with
// promotional discount, not yet due, and finally due but still within grace.
ui::TColor TDMReceber::CorLinhaSelecao() {
    db::TIBQuery& q = qrySelecao;
    if (!q.Active() || q.IsEmpty()) return ui::clWindowText;
    if (q.FieldByName("SITUACAO")->AsInteger() == 4) return ui::clGray;
    const TDateTime hoje = FDiaSelecao > 0 ? FDiaSelecao : DiaLojaPadrao(FBancoDados);
    if (!q.FieldByName("DATA_CARENCIA")->IsNull() && q.FieldByName("DATA_CARENCIA")->AsDateTime() < hoje)
        return ui::clRed;
    if (!q.FieldByName("PROMOCIONAL")->IsNull() && q.FieldByName("PROMOCIONAL")->AsCurrency() > Currency())
        return ui::clPurple;
    if (q.FieldByName("DATAVENCTO")->IsNull() || hoje <= q.FieldByName("DATAVENCTO")->AsDateTime())
        return ui::clGreen;
    return ui::clOlive;
}

}  // namespace quarv
