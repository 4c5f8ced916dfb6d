// The rules of the sale header: type and its conversions, date, client and
// its defaults, seller, price table, term with the credit check, the sale
// discount spread over the items, commission type and rate, carrier,
// authorised buyer and address.
#include <algorithm>
#include <cmath>

#include "business/finance/ChequesDados.h"
#include "business/sales/VendasDados.h"
#include "common/UnitDados.h"
#include "framework/JanelasCadastro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

using db::TDataSetState;
using rtl::Currency;

namespace {

// An empty permission list lifts the restriction. Otherwise the type is looked up as text inside
// the list: with "VO", "V" and "O" are enabled and "S" is not.
bool tipoHabilitado(const TUsuario& u, const std::string& t) {
    return u.TiposSaidaPermitidos.empty() || u.TiposSaidaPermitidos.find(t) != std::string::npos;
}

}  // namespace

// The validation rules refuse a value by throwing. The change rules run on a value already in the
// field and undo it by writing the earlier one back, which is why many of them read the field
// again before remembering it. The lambdas capture this module, so they must not be called after
// it is gone.
void TDMVendas::ligarRegrasCabecalho() {
    Cab("TIPO").OnValidate = [this](db::TField& f) { cabValidarTipo(f); };
    Cab("TIPO").OnChange = [this](db::TField& f) { cabTipoAlterado(f); };
    Cab("DATA").OnValidate = [this](db::TField& f) { cabValidarData(f); };
    Cab("DATA").OnChange = [this](db::TField& f) { cabDataAlterada(f); };
    Cab("CLIENTE").OnValidate = [this](db::TField& f) { cabValidarCliente(f); };
    Cab("CLIENTE").OnChange = [this](db::TField& f) { cabClienteAlterado(f); };
    Cab("FUNCIONARIO").OnValidate = [this](db::TField&) { ValidarAberturaOS(); };
    Cab("FUNCIONARIO").OnChange = [this](db::TField& f) { cabVendedorAlterado(f); };
    Cab("PRECO").OnValidate = [this](db::TField& f) { cabValidarPreco(f); };
    Cab("PRECO").OnChange = [this](db::TField& f) { cabPrecoAlterado(f); };
    Cab("PRAZO").OnValidate = [this](db::TField& f) { cabValidarPrazo(f); };
    Cab("PRAZO").OnChange = [this](db::TField& f) { cabPrazoAlterado(f); };
    Cab("VDESCONTO").OnValidate = [this](db::TField& f) { cabValidarVDesconto(f); };
    Cab("VDESCONTO").OnChange = [this](db::TField& f) { cabVDescontoAlterado(f); };
    Cab("PDESCONTO").OnChange = [this](db::TField& f) { cabPDescontoAlterado(f); };
    Cab("SUBTOTAL").OnChange = [this](db::TField& f) { cabSubtotalAlterado(f); };
    Cab("CREDITOTROCAS").OnChange = [this](db::TField&) { CalcularValorTotal(); };
    Cab("VALORTOTAL").OnChange = [this](db::TField& f) { cabValorTotalAlterado(f); };
    Cab("TIPOCOM").OnChange = [this](db::TField& f) { cabTipoComAlterado(f); };
    Cab("PCOMISSAO").OnValidate = [this](db::TField& f) { cabValidarPComissao(f); };
    Cab("PCOMISSAO").OnChange = [this](db::TField& f) { cabPComissaoAlterada(f); };
    Cab("TOTAL_QTD").OnChange = [this](db::TField& f) { cabTotalQtdAlterado(f); };
    Cab("TRANSPORTADOR").OnValidate = [this](db::TField& f) { cabValidarTransportador(f); };
    Cab("AUTORIZADO").OnValidate = [this](db::TField& f) { cabValidarAutorizado(f); };
    // A name typed different from the buyer's searches the client's buyers.
    Cab("NOMEAUTDO").OnChange = [this](db::TField& f) {
        const std::string nome = rtl::Trim(f.AsString());
        if (nome.empty()) Cab("AUTORIZADO").Clear();
        else pesquisarAutorizado(nome);
    };
    db::TIBDataSet& q = QyPesquisaAutorizados;
    q.Name = "QyPesquisaAutorizados";
    q.SetTransaction(&TRLocal);
    // Without DMDados the search query is left with no database at this point.
    if (DMDados) q.SetDatabase(&DMDados->BDDados);
    AdicionarCampo(q, "NUMORDEM", db::TFieldType::ftInteger, 0, "Nº", 1);
    AdicionarCampo(q, "NOME", db::TFieldType::ftString, 120, "Nome");
    AdicionarCampo(q, "CPF_CNPJ", db::TFieldType::ftString, 18, "CPF/CNPJ");
    Cab("ENDERECO").OnValidate = [this](db::TField& f) { cabValidarEndereco(f); };
    Cab("PV_FATURADOPOR").OnValidate = [this](db::TField& f) {
        // Zero counts as empty here: the name is blanked and no employee is looked up.
        if (f.IsNull() || f.AsInteger() == 0) {
            Atribuir(Cab("NOME_FATURADOR"), std::string());
            return;
        }
        std::string nome;
        // A separate flag is needed because an employee found with a blank name must not be taken
        // for a missing one.
        bool achou = false;
        ExecutarConsulta("select PE.NOME_RAZAOSOCIAL from FUNCIONARIOS FU join PESSOAS PE on PE.CODIGO = FU.CODIGO\n"
                         "where FU.CODIGO = :CODIGO",
                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                         [&](db::TIBSQL& q) {
                             achou = true;
                             nome = q.Fields(0)->AsString();
                         });
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
        Atribuir(Cab("NOME_FATURADOR"), nome);
    };
}

void TDMVendas::PrazoAtual() {
    // When the term is not found, FTipoPagamento keeps its last value. The credit checks in
    // cabValidarTipo and cabPrazoAlterado depend on it, so this has to run again whenever the term
    // changes or is put back.
    const TPrazoVenda p = LerPrazo(Cab("PRAZO").AsInteger());
    if (p.Encontrado) FTipoPagamento = TipoPagamentoDoPrazo(p.TipoVenda);
}

void TDMVendas::AtualizarVendedorVenda() {
    if (!CabecalhoEmEdicao()) return;
    // The code goes in through the field, so the seller rules still apply: a user who is not an
    // active seller is turned away by cabVendedorAlterado.
    if (Usuario.Codigo > 0) Cab("FUNCIONARIO").SetAsInteger(Usuario.Codigo);
    else Cab("FUNCIONARIO").Clear();
}

int TDMVendas::VendedorDoUsuario() {
    // Stays 0 when the logged-in user is not marked as a seller or is inactive. A null SITUACAO
    // counts as active.
    int r = 0;
    ExecutarConsulta("select FU.CODIGO from FUNCIONARIOS FU join PESSOAS PE on PE.CODIGO = FU.CODIGO\n"
                     "where FU.CODIGO = :CODIGO and FU.VENDEDOR = 'S' and coalesce(PE.SITUACAO, 0) = 0",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Usuario.Codigo); },
                     [&](db::TIBSQL& q) { r = q.Fields(0)->AsInteger(); });
    return r;
}

bool TDMVendas::LocalizarCliente() { return LerCliente(Cab("CLIENTE").AsInteger()).Encontrado; }

// ---- Type ----

void TDMVendas::cabValidarTipo(db::TField& f) {
    // Each check below may throw, and FTipoAnterior changes only on the last line, so a refused
    // type leaves the remembered one as it was. A blank type is judged as "V".
    std::string t = rtl::Trim(f.AsString());
    if (t.empty()) t = "V";
    if (!Usuario.Master && !tipoHabilitado(Usuario, t)) {
        if (!Autorizar(rtl::Format("Alteração de tipo de saída para '%s'", {t}), true,
                       [t](const TUsuario& a) { return tipoHabilitado(a, t); }, true))
            throw rtl::Exception("Autorizador sem permissões suficientes");
    }
    // Stock matters only when the sale leaves "O" or "P" for another type. Going from "O" to "P"
    // skips the test, and so does a user who is master or holds LiberarSEst.
    const std::string anterior = FTipoAnterior;
    if ((anterior == "O" || anterior == "P") && t != "O" && t != "P" && !Usuario.Master && !Usuario.LiberarSEst &&
        TabelaDetalhe.Active()) {
        std::vector<std::string> linhas;
        // The walk moves the item cursor, so the position is kept here and restored before any
        // message or exception below can interrupt the method.
        const db::TBookmark marca = TabelaDetalhe.GetBookmark();
        for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
            const TProdutoVenda p = LocalizarProduto(Item("PRODUTO").AsString());
            // Services have no stock to compare, and a product that is not found is passed over
            // instead of being reported as short.
            if (!p.Encontrado || p.Servico()) continue;
            // Both sides are brought to a common unit before comparing. Two units of factor 12
            // make 24, so a stock of 20 with factor 1 is short. The 1e-9 lets a quantity equal to
            // the stock pass despite floating point rounding.
            if (Item("QUANT").AsFloat() * Item("FATOR_UNIDADE").AsFloat() > p.Estoque * p.Fator + 1e-9)
                linhas.push_back(rtl::Format("Estoque do produto %s - %s insuficiente. Quantidade: [%s %s] Estoque "
                                             "atual: [%s %s]",
                                             {p.Codigo, p.Descricao, FormatarQuantidade(Item("QUANT").AsFloat()),
                                              rtl::Trim(Item("UNIDADE").AsString()), FormatarQuantidade(p.Estoque), p.Unidade}));
        }
        if (TabelaDetalhe.BookmarkValid(marca)) TabelaDetalhe.GotoBookmark(marca);
        // The shortages of all items are joined into one text, so the user sees one warning and
        // one supervisor answers for the whole list.
        if (!linhas.empty()) {
            std::string texto;
            for (const std::string& l : linhas) texto += (texto.empty() ? "" : "\r\n") + l;
            ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
            if (!Autorizar(texto, true, [](const TUsuario& a) { return a.LiberarSEst; }, true))
                throw rtl::Exception("Autorizador sem permissões suficientes");
        }
    }
    // Turning a sale into "V" repeats the credit check, because other types may have been accepted
    // without it. It applies only to payment type 1 and skips clients whose situation is "V". In
    // this mode overdue accounts count only once they pass the configured tolerance.
    if (anterior != "V" && t == "V" && !Usuario.Master && !Usuario.LiberarVenda && FTipoPagamento == 1) {
        const TClienteVenda c = LerCliente(Cab("CLIENTE").AsInteger());
        if (c.Encontrado && c.Situacao != "V") {
            bool excedido = false;
            const std::vector<std::string> textos = problemasCredito(c, excedido, true);
            if (!textos.empty()) {
                std::string texto;
                for (const std::string& l : textos) texto += (texto.empty() ? "" : "\r\n\r\n") + l;
                ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
                if (!Autorizar(texto, true, [](const TUsuario& a) { return a.LiberarVenda; }, true))
                    throw rtl::Exception("Autorizador sem permissões suficientes");
            }
        }
    }
    // A discount accepted earlier is tested again on a type change, if configured. With a user
    // limit of 5, a discount of 5 passes, while 8 needs someone whose own limit is at least 8.
    const double pd = Cab("PDESCONTO").AsFloat();
    if (pd != 0 && !Usuario.Master && pd > Usuario.LimiteDescVenda + 1e-9 && FConfig.RevalidarDescontoTipo) {
        ui::MessageDlg("Desconto acima do permitido", ui::mtWarning, ui::mbOK);
        if (!Autorizar("Desconto acima do permitido", true,
                       [pd](const TUsuario& a) { return a.LimiteDescVenda >= pd - 1e-9; }, true))
            throw rtl::Exception("Autorizador sem permissões suficientes");
    }
    if ((anterior == "C" || anterior == "O" || anterior == "S") && t == "V") {
        // Setting 0 moves the sale to today without asking, 1 asks the user, and other values keep
        // the remembered date and time.
        bool hoje = FConfig.AlterarDataVenda == 0;
        if (FConfig.AlterarDataVenda == 1)
            hoje = ui::MessageDlg("Deseja alterar a data da venda para a data atual?", ui::mtConfirmation,
                                  ui::mbYesNo, ui::mbYes) == ui::mrYes;
        if (hoje) {
            // The shop's day, not the station's clock's.
            const rtl::TDateTime agora = agoraLoja();
            // The whole part of the date value is the day and the fraction is the time: 45000.75
            // gives day 45000 and 0.75, which is 18:00. Both come from one reading of the clock,
            // so midnight cannot fall between them.
            Atribuir(Cab("DATA"), std::floor(agora));
            Atribuir(Cab("HORA"), agora - std::floor(agora));
        } else {
            Atribuir(Cab("DATA"), FDataAnterior);
            Atribuir(Cab("HORA"), FHoraAnterior);
        }
    }
    // Runs after the date is settled and before the term is cleared, so an exception here leaves
    // both the term and FTipoAnterior untouched.
    ValidarAberturaOS();
    // Only a real change to "S" or "C" drops the term. Validating the same type again keeps it.
    if (t != anterior && (t == "S" || t == "C")) Atribuir(Cab("PRAZO"), rtl::Variant());
    FTipoAnterior = t;
}

void TDMVendas::cabTipoAlterado(db::TField&) {
    // While a record is loading its type is not a user's choice, so nothing is asked and the
    // service order is not touched.
    if (FCarregando) return;
    EditarOS();
    // The current user is recorded as the biller only when a sale loaded under another type
    // becomes "V". A sale loaded as "O" and turned into "V" gets the code; one already loaded as
    // "V" does not.
    if (GetTipo() == "V" && !FTipoCarregado.empty() && FTipoCarregado != "V")
        Atribuir(Cab("PV_FATURADOPOR"), Usuario.Codigo);
    // The quick bay of a service order, and its opening at the order's date.
    int box = 0;
    if (GetTipo() == "S") {
        // Setting 0 marks the quick bay without asking, 1 asks with "no" as the default answer,
        // and other values leave it unmarked.
        const int validar = ConfiguracaoInt("vendas.validar_box_rapido", 0);
        if (validar == 0) box = 1;
        else if (validar == 1)
            box = ui::MessageDlg("Serviço em box rápido?", ui::mtConfirmation, ui::mbYesNo, ui::mbNo) == ui::mrYes;
        // The opening is filled only while empty, so switching the type away and back does not
        // move the date of an order already opened.
        if (dstOS.FieldByName("DATA_ABERTURA")->IsNull()) {
            dstOS.FieldByName("DATA_ABERTURA")->SetAsVariant(Cab("DATA").AsVariant());
            dstOS.FieldByName("HORA_ABERTURA")->SetAsVariant(Cab("HORA").AsVariant());
        }
    }
    // Written for every type, so a sale that stops being "S" loses its quick bay mark.
    dstOS.FieldByName("BOX_RAPIDO")->SetAsInteger(box);
}

// ---- Date ----

rtl::TDateTime TDMVendas::agoraLoja() const {
    return AgoraLojaPadrao(FBancoDados);
}

void TDMVendas::cabValidarData(db::TField& f) {
    if (f.IsNull()) throw rtl::Exception("Data não pode ser nula");
    // Only the day is compared. An unchanged day passes while the type is still the loaded one, so
    // an old sale can be edited and kept on its date. Once the type differs, that old day is
    // tested against today like a new one. Future days are accepted.
    const rtl::TDateTime d = rtl::DateOf(f.AsDateTime());
    if (d == rtl::DateOf(FDataAnterior) && GetTipo() == FTipoCarregado) return;
    if (std::floor(agoraLoja()) > d && !FConfig.PermitirVendaDataAnterior)
        throw rtl::Exception("Data não pode ser inferior à data atual");
}

void TDMVendas::cabDataAlterada(db::TField& f) {
    const rtl::TDateTime d = rtl::DateOf(f.AsDateTime());
    // The comparison must come before FDataAnterior is overwritten, or no change would ever be
    // seen and the prices would not be recalculated.
    const bool mudou = d != rtl::DateOf(FDataAnterior);
    FDataAnterior = d;
    if (mudou && FPodeRecalcularPrecos && TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty())
        RecalcularPrecosVenda(FConfig.ConfirmarRecalculoPrecos);
}

void TDMVendas::RecalcularPrecosVenda(bool perguntar) {
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    // "No" is the default answer and leaves the item prices as they are. Callers pass the
    // configured choice of whether to ask at all.
    if (perguntar && ui::MessageDlg("Recalcular os preços da venda?", ui::mtConfirmation, ui::mbYesNo, ui::mbNo) !=
                         ui::mrYes)
        return;
    RecalcularPrecos();
}

// ---- Client ----

void TDMVendas::cabValidarCliente(db::TField& f) {
    if (f.IsNull()) return;
    if (!LerCliente(f.AsInteger()).Encontrado)
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    ValidarAberturaOS();
}

// Copies the client's identification into the sale and then, only for a different client, applies
// the defaults: seller, term, price table, commission type and rate. A refused term puts the
// previous client's code back and returns before FClienteAnterior is updated, so the next attempt
// is again treated as a change.
void TDMVendas::cabClienteAlterado(db::TField& f) {
    const TClienteVenda c = LerCliente(f.AsInteger());
    if (!c.Encontrado) return;
    std::string telefone, fantasia;
    ExecutarConsulta("select APELIDO_FANTASIA, TELEFONE from PESSOAS where CODIGO = :CODIGO",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(c.Codigo); },
                     [&](db::TIBSQL& q) {
                         fantasia = q.Fields(0)->AsString();
                         telefone = q.Fields(1)->AsString();
                     });
    Atribuir(Cab("CPF_CNPJ"), c.CPFCNPJ);
    Atribuir(Cab("NOME_RAZAOSOCIAL"), c.Nome);
    Atribuir(Cab("APELIDO_FANTASIA"), fantasia);
    Atribuir(Cab("TELEFONE"), telefone);
    FNomeClienteAnterior = c.Nome;
    if (c.Endereco > 0) {
        // cabValidarEndereco throws when the address does not belong to the client. That must not
        // stop the client from being chosen, so the address is just left empty.
        try {
            Cab("ENDERECO").SetAsInteger(c.Endereco);
        } catch (const rtl::Exception&) {
            Atribuir(Cab("ENDERECO"), rtl::Variant());
        }
    }
    const int anterior = FClienteAnterior;
    // Setting the same client again keeps the seller, term and prices chosen by the user in the
    // meantime.
    if (c.Codigo != anterior) {
        bool recalcular = false;
        {
            // Term and price table each recalculate prices, and may ask first, when they change.
            // With the flag off they stay quiet, and the need is collected in recalcular for a
            // single question after this block. The flag also spares the client's own table the
            // authorisations in cabPrecoAlterado.
            rtl::TFlagGuard semRecalculo(FPodeRecalcularPrecos, false);
            if (c.PadFuncionario > 0 && FConfig.UsarVendedorPadrao) {
                // Set before the field, so that cabVendedorAlterado finds the seller already
                // authorised and asks nobody.
                FVendedorAutorizado = c.PadFuncionario;
                Cab("FUNCIONARIO").SetAsInteger(c.PadFuncionario);
            }
            if (c.PadPrazo > 0 && c.PadPrazo != Cab("PRAZO").AsInteger()) {
                Cab("PRAZO").SetAsInteger(c.PadPrazo);
                // The term rule may have put the earlier term back after a refused authorisation.
                // Reading the field again is how that refusal is noticed, and the client is then
                // given up as well.
                if (Cab("PRAZO").AsInteger() != c.PadPrazo) {
                    Atribuir(f, anterior > 0 ? rtl::Variant(anterior) : rtl::Variant());
                    return;
                }
                recalcular = true;
            } else if (!Cab("PRAZO").IsNull()) {
                // The term stays but the client is new, so credit has to be checked again.
                // cabPrazoAlterado skips a term equal to FPrazoCredito, and zeroing it forces the
                // check. It also makes a refusal clear the term, since there is no earlier one to
                // restore, which is what the next test looks for.
                FPrazoCredito = 0;
                cabPrazoAlterado(Cab("PRAZO"));
                if (Cab("PRAZO").IsNull()) {
                    Atribuir(f, anterior > 0 ? rtl::Variant(anterior) : rtl::Variant());
                    return;
                }
            }
            // Remembered before PRECO is written, so the client's own table is not seen as a
            // departure from the client's table.
            FPrecoCliente = c.PadPreco;
            if (c.PadPreco <= 0) {
                FPrecoCliente = 0;
                // Has to be tested before the field is cleared. A sale that had no table before
                // needs no recalculation.
                if (!Cab("PRECO").IsNull()) recalcular = true;
                Cab("PRECO").Clear();
            } else if (c.PadPreco != Cab("PRECO").AsInteger()) {
                // cabValidarPreco throws when the client's table does not exist. The sale then
                // goes on without a table, and the prices are still recalculated.
                try {
                    Cab("PRECO").SetAsInteger(c.PadPreco);
                } catch (const rtl::Exception&) {
                    Cab("PRECO").Clear();
                }
                recalcular = true;
            }
        }
        // Stands outside the guarded block, where FPodeRecalcularPrecos has its earlier value
        // again.
        if (recalcular) RecalcularPrecosVenda(FConfig.ConfirmarRecalculoPrecos);
        if (!c.PadTipoCom.empty()) {
            // Both remembered values take the client's type first, so a comparison in
            // cabTipoComAlterado finds neither a change nor anything to authorise.
            FTipoComAnterior = FTipoComAutorizado = c.PadTipoCom;
            Atribuir(Cab("TIPOCOM"), c.PadTipoCom);
        } else if (FConfig.TipoComissao != "Q") {
            // With the previous type set to "V", cabTipoComAlterado sees a move from "V" to "P"
            // and recalculates the commission of the items for the new client.
            FTipoComAnterior = "V";
            Cab("TIPOCOM").SetAsString("P");
        }
        if (c.PadPComissao != 0) {
            const double p = rtl::RoundTo(c.PadPComissao, -3);
            // While this flag is on, cabPComissaoAlterada asks for no authorisation and spreads
            // the rate over the items even when it equals the last one applied.
            FPadraoComissaoCliente = true;
            FPComissaoAutorizada = p;
            Escrever(Cab("PCOMISSAO"), p);
            FPadraoComissaoCliente = false;
        }
        if (!rtl::Trim(c.CPFCNPJ).empty()) ListarChequesDevolvidos(c.CPFCNPJ, 0, FBancoDados);
        // The instalments of the previous client become the new client's.
        if (TBPCVenda.Active() && anterior > 0) {
            for (TBPCVenda.First(); !TBPCVenda.Eof(); TBPCVenda.Next())
                if (Parc("PESSOA").AsInteger() == anterior) {
                    TBPCVenda.Edit();
                    Atribuir(Parc("PESSOA"), c.Codigo);
                    TBPCVenda.Post();
                }
        }
    }
    // Updated after the instalments, which still need the previous code to be recognised.
    FClienteAnterior = c.Codigo;
    // Outside the block for a changed client, so the notes also appear when the same client is set
    // again.
    if (ConfiguracaoBool("vendas.mostrar_observacoes_cliente", false)) {
        std::string obs;
        ExecutarConsulta("select OBSERVACOES from PESSOAS where CODIGO = :CODIGO",
                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(c.Codigo); },
                         [&](db::TIBSQL& q) { obs = rtl::Trim(q.Fields(0)->AsString()); });
        if (!obs.empty()) ui::MessageDlg(obs, ui::mtInformation, ui::mbOK);
    }
}

// ---- Seller ----

void TDMVendas::cabVendedorAlterado(db::TField& f) {
    const int novo = f.AsInteger();
    // An empty seller or the one already accepted needs no lookup and no authorisation.
    if (novo <= 0 || novo == FVendedorAnterior) return;
    std::string nome;
    bool achou = false;
    ExecutarConsulta("select PE.NOME_RAZAOSOCIAL from FUNCIONARIOS FU join PESSOAS PE on PE.CODIGO = FU.CODIGO\n"
                     "where FU.CODIGO = :FUNCIONARIO and coalesce(PE.SITUACAO, 0) = 0 and FU.VENDEDOR = 'S'",
                     [&](db::TIBSQL& q) { q.ParamByName("FUNCIONARIO")->SetAsInteger(novo); },
                     [&](db::TIBSQL& q) {
                         achou = true;
                         nome = q.Fields(0)->AsString();
                     });
    // An unknown, inactive or non-seller employee gets a message instead of an exception: the last
    // accepted seller returns, or code and name are both emptied if there was none.
    if (!achou) {
        ui::MessageDlg("Vendedor inexistente ou inativado.", ui::mtError, ui::mbOK);
        if (FVendedorAnterior > 0) Atribuir(f, FVendedorAnterior);
        else {
            Atribuir(f, rtl::Variant());
            Atribuir(Cab("NOMEFUNCIONARIO"), rtl::Variant());
        }
        return;
    }
    Atribuir(Cab("NOMEFUNCIONARIO"), nome);
    if (FConfig.TipoComissao == "F") RecalcularComissoesItens();
    // FVendedorAutorizado holds the client's default seller or the last one accepted. Leaving it
    // takes the AlterarPadroesCli right, from the user or from a supervisor.
    if (FVendedorAutorizado > 0 && FVendedorAutorizado != novo && !Usuario.Master && !Usuario.AlterarPadroesCli) {
        const std::string texto = rtl::Format("Alteração de vendedor de %d para %d", {FVendedorAutorizado, novo});
        if (!Autorizar(texto, true, [](const TUsuario& a) { return a.AlterarPadroesCli; })) {
            if (FVendedorAutorizado > 0) Atribuir(f, FVendedorAutorizado);
            else Atribuir(f, rtl::Variant());
        }
    }
    // Taken from the field and not from novo, because a refused authorisation has just put another
    // seller there.
    FVendedorAutorizado = FVendedorAnterior = f.AsInteger();
    FNomeVendedorAnterior = Cab("NOMEFUNCIONARIO").AsString();
}

// ---- Price table ----

void TDMVendas::cabValidarPreco(db::TField& f) {
    // No table and table 0 mean the same: the description is blanked and the lookup is skipped.
    if (f.IsNull() || f.AsInteger() == 0) {
        Atribuir(Cab("DESCPRECO"), std::string());
        return;
    }
    std::string descricao;
    bool achou = false;
    ExecutarConsulta("select DESCRICAO from PRECOS where CODIGO = :CODIGO",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                     [&](db::TIBSQL& q) {
                         achou = true;
                         descricao = q.Fields(0)->AsString();
                     });
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    Atribuir(Cab("DESCPRECO"), descricao);
}

void TDMVendas::cabPrecoAlterado(db::TField& f) {
    const int preco = f.IsNull() ? 0 : f.AsInteger();
    TUsuario autorizador;
    bool autorizadoOutros = false;
    // This check and the next exclude each other. If FPrecoCliente is 3, choosing 5 asks for
    // AlterarPadroesCli here; if it is 0, choosing 5 asks for UsarOutrosPrecos below. Both are off
    // while the client's defaults are being applied.
    if (FPodeRecalcularPrecos && FPrecoCliente > 0 && FPrecoCliente != preco && !Usuario.Master &&
        !Usuario.AlterarPadroesCli) {
        const std::string texto = rtl::Format("Alteração de preço de %d para %d", {FPrecoCliente, preco});
        if (!Autorizar(texto, true, [&](const TUsuario& a) {
                autorizadoOutros = a.Master || a.UsarOutrosPrecos;
                return a.AlterarPadroesCli;
            })) {
            Atribuir(f, FPrecoCliente > 0 ? rtl::Variant(FPrecoCliente) : rtl::Variant());
            return;
        }
    }
    if (FPodeRecalcularPrecos && preco > 0 && FPrecoCliente <= 0 && !Usuario.Master && !Usuario.UsarOutrosPrecos &&
        !autorizadoOutros) {
        if (!Autorizar("Usar outros preços: " + std::to_string(preco), true,
                       [](const TUsuario& a) { return a.UsarOutrosPrecos; })) {
            Atribuir(f, FPrecoAnterior > 0 ? rtl::Variant(FPrecoAnterior) : rtl::Variant());
            return;
        }
    }
    // Compared with FPrecoAnterior before that is updated at the end, so only a table that really
    // changed touches the item prices.
    if (FPodeRecalcularPrecos && preco != FPrecoAnterior) RecalcularPrecosVenda(FConfig.ConfirmarRecalculoPrecos);
    if (preco > 0 && Cab("PDESCONTO").AsFloat() != 0) {
        // A table with no row read allows the discount, but a row with an empty PERMITIR_DESCONTO
        // counts as 0 and forbids it.
        int permitir = 1;
        ExecutarConsulta("select coalesce(PERMITIR_DESCONTO, 0) from PRECOS where CODIGO = :CODIGO",
                         [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(preco); },
                         [&](db::TIBSQL& q) { permitir = q.Fields(0)->AsInteger(); });
        if (permitir == 0) {
            ui::MessageDlg("Desconto não permitido para esta tabela de preços", ui::mtWarning, ui::mbOK);
            // Set through the field so that cabPDescontoAlterado also removes the amount and the
            // share already spread over the items.
            Cab("PDESCONTO").SetAsFloat(0);
        }
    }
    // The accepted table becomes the reference for the next change, even when it was not the
    // client's default.
    FPrecoCliente = FPrecoAnterior = preco;
}

// ---- Term and credit ----

void TDMVendas::cabValidarPrazo(db::TField& f) {
    // Unlike the price table, only null means no term here. A code of 0 is looked up and refused
    // if PRAZOS does not have it.
    if (f.IsNull()) {
        Atribuir(Cab("DESCPRAZO"), std::string());
        return;
    }
    std::string descricao;
    bool achou = false;
    ExecutarConsulta("select DESCRICAO from PRAZOS where CODIGO = :CODIGO",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                     [&](db::TIBSQL& q) {
                         achou = true;
                         descricao = q.Fields(0)->AsString();
                     });
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    Atribuir(Cab("DESCPRAZO"), descricao);
}

// Gathers the reasons against selling on credit; an empty list means none. With textosTipo, used
// on a type change, overdue accounts appear only past the tolerance. Without it, used on a term
// change, they are also listed as information beside another problem.
std::vector<std::string> TDMVendas::problemasCredito(const TClienteVenda& c, bool& excedido, bool textosTipo) {
    std::vector<std::string> textos;
    // A limit of zero means no limit, and the exposure is then not computed. The comparison is
    // strict: with a limit of 1000, an exposure of 1000 passes and 1000.01 exceeds it.
    const Currency exposicao = c.Limite != Currency() ? TotalAPrazo() : Currency();
    excedido = c.Limite != Currency() && c.Limite < exposicao;
    int qtdVencidas = 0;
    Currency totalDevido;
    rtl::TDateTime maisAntiga = 0;
    const rtl::TDateTime data = rtl::DateOf(Cab("DATA").AsDateTime());
    ExecutarConsulta("select min(DATAVENCTO), sum(VALOR_DEVIDO), count(*) from RECEBER\n"
                     "where CLIENTE = :CLIENTE and DATAVENCTO <= :DATA and coalesce(SITUACAO, 0) not in (1, 4)\n"
                     " and VALOR_DEVIDO > 0",
                     [&](db::TIBSQL& q) {
                         q.ParamByName("CLIENTE")->SetAsInteger(c.Codigo);
                         q.ParamByName("DATA")->SetAsDateTime(data);
                     },
                     [&](db::TIBSQL& q) {
                         // The query has no grouping, so it returns one row even when nothing is
                         // overdue, and the oldest date is then null.
                         if (!q.Fields(0)->IsNull()) maisAntiga = q.Fields(0)->AsDateTime();
                         totalDevido = q.Fields(1)->AsCurrency();
                         qtdVencidas = q.Fields(2)->AsInteger();
                     });
    // The tolerance itself is still accepted: with 10 days, an oldest account due 10 days before
    // the sale's date passes and one due 11 days before blocks.
    const bool vencidas = qtdVencidas > 0 && FConfig.BloquearPrazo && data - maisAntiga > FConfig.BloquearPrazoDias;
    if (c.Situacao == "R")
        textos.push_back(rtl::Format(textosTipo ? "Há restrições para este cliente. Motivo: %s"
                                                : "Há restrições para este cliente.\r\nMotivo: %s",
                                     {c.Motivo}));
    if (excedido)
        textos.push_back(textosTipo ? std::string("Limite de crédito ultrapassado")
                                    : rtl::Format("Limite de crédito ultrapassado.\r\nSaldo Atual: %7.2f",
                                                  {(-exposicao).ToDouble()}));
    if (textosTipo ? vencidas : qtdVencidas > 0) {
        if (textosTipo || vencidas || qtdVencidas > 0)
            textos.push_back(rtl::Format("Há contas vencidas para este cliente\r\nTotal de parcelas vencidas: %d\r\n"
                                         "Valor Total: %7.2f",
                                         {qtdVencidas, totalDevido.ToDouble()}));
    }
    // Overdue accounts within the tolerance are not a problem by themselves. Two accounts 5 days
    // late with a tolerance of 10 add a text above, but with no restriction and no exceeded limit
    // the list is emptied again.
    if (!textosTipo && !excedido && c.Situacao != "R" && !vencidas) textos.clear();
    return textos;
}

void TDMVendas::cabPrazoAlterado(db::TField& f) {
    // Must come first, because the credit check below depends on the payment type of the new term.
    PrazoAtual();
    const int prazo = f.IsNull() ? 0 : f.AsInteger();
    // FPrazoCredito is the last term that passed this check, so the same term is not tested or
    // announced twice.
    if (prazo > 0 && prazo != FPrazoCredito) {
        const TClienteVenda c = LerCliente(Cab("CLIENTE").AsInteger());
        bool problema = false, excedido = false;
        if (c.Encontrado && (FTipoPagamento == 1 || GetTipo() == "S") && c.Situacao != "V") {
            const std::vector<std::string> textos = problemasCredito(c, excedido, false);
            problema = !textos.empty();
            if (problema) {
                std::string texto;
                for (const std::string& l : textos) texto += (texto.empty() ? "" : "\r\n\r\n") + l;
                ui::MessageDlg(texto, ui::mtInformation, ui::mbOK);
            }
        }
        const bool padraoCliente = c.Encontrado && c.PadPrazo > 0;
        // Two separate reasons call for a supervisor: leaving the client's default term without
        // AlterarPadroesCli, or a credit problem without LiberarVenda.
        if (!Usuario.Master && ((!Usuario.AlterarPadroesCli && FPrazoCredito > 0 && padraoCliente && prazo != c.PadPrazo) ||
                                (problema && !Usuario.LiberarVenda))) {
            const std::string texto = rtl::Format("Alteração de prazo de %d para %d", {FPrazoCredito, prazo});
            const bool temAnterior = FPrazoCredito > 0;
            const bool ok = Autorizar(texto, true, [&](const TUsuario& a) {
                // One supervisor answers for both reasons, but a right the user already holds is
                // not demanded again. If the user has LiberarVenda only, the supervisor needs just
                // AlterarPadroesCli. With no earlier term, the client's default is not at stake.
                return (!temAnterior || Usuario.AlterarPadroesCli || a.AlterarPadroesCli || !padraoCliente) &&
                       (Usuario.LiberarVenda || a.LiberarVenda || !problema);
            });
            FLimiteCreditoTestado = excedido;
            if (!ok) {
                Atribuir(f, FPrazoCredito > 0 ? rtl::Variant(FPrazoCredito) : rtl::Variant());
                // FTipoPagamento was loaded from the refused term, so it is read again for the one
                // put back.
                PrazoAtual();
                return;
            }
        }
        FLimiteCreditoTestado = excedido;
    }
    // Kept apart from FPrazoAnterior because cabClienteAlterado zeroes this one to repeat the
    // credit check. FPrazoAnterior still tells whether the term changed, so prices and commissions
    // are not redone for nothing.
    FPrazoCredito = prazo;
    if (FPodeRecalcularPrecos && prazo != FPrazoAnterior && TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty())
        RecalcularPrecosVenda(FConfig.ConfirmarRecalculoPrecos);
    if (prazo != FPrazoAnterior) RecalcularComissoesItens();
    if (dstAVista.Active() && CabecalhoEmEdicao()) ValidarPagamentosAVista();
    FPrazoAnterior = prazo;
}

// ---- Discount ----

void TDMVendas::cabValidarVDesconto(db::TField& f) {
    // A discount equal to the subtotal is allowed: on 100.00, 100.00 passes and 100.01 is refused.
    if (f.AsCurrency() <= Cab("SUBTOTAL").AsCurrency()) return;
    // Before the first item an amount has nothing to be taken from: the
    // user is told so (a percentage typed then waits for the items).
    if (Cab("SUBTOTAL").AsCurrency() == Currency())
        throw rtl::Exception("Valor do desconto não pode ser superior ao subtotal: o subtotal ainda é 0,00. Lance os "
                             "itens antes do desconto em R$, ou informe o desconto em %.");
    throw rtl::Exception("Valor do desconto não pode ser superior ao subtotal");
}

void TDMVendas::cabVDescontoAlterado(db::TField& f) {
    CalcularValorTotal();
    const Currency sub = Cab("SUBTOTAL").AsCurrency();
    // Turns the amount into a percentage: 15.00 on 120.00 gives 12.5. Writing it through the field
    // hands the permission check and the spreading to cabPDescontoAlterado. While items are being
    // posted, cabSubtotalAlterado derives the percentage instead.
    if (sub > Currency() && !FPostandoItens) {
        const double p = f.AsCurrency().ToDouble() / sub.ToDouble() * 100;
        if (!rtl::SameValue(p, FPDescontoAnterior, 1e-9)) Cab("PDESCONTO").SetAsFloat(p);
    }
    AtualizarValorComissaoVenda();
}

void TDMVendas::cabPDescontoAlterado(db::TField& f) {
    // During item posting the percentage follows from the amount, so it must not write the amount
    // back.
    if (FPostandoItens) return;
    const double p = f.AsFloat();
    const Currency v = DescontoVenda(p, Cab("SUBTOTAL").AsCurrency());
    if (Cab("VDESCONTO").AsCurrency() != v) Atribuir(Cab("VDESCONTO"), v);
    CalcularValorTotal();
    // A percentage equal to the last accepted one only refreshes the amount and the total, with no
    // new authorisation or spreading.
    if (!rtl::SameValue(p, FPDescontoAnterior, 1e-9)) {
        bool aceito = true;
        if (p > 0 && !Cab("PRECO").IsNull() && Cab("PRECO").AsInteger() > 0) {
            int permitir = 1;
            ExecutarConsulta("select coalesce(PERMITIR_DESCONTO, 0) from PRECOS where CODIGO = :CODIGO",
                             [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Cab("PRECO").AsInteger()); },
                             [&](db::TIBSQL& q) { permitir = q.Fields(0)->AsInteger(); });
            if (permitir == 0) {
                ui::MessageDlg("Desconto não permitido para esta tabela de preços", ui::mtWarning, ui::mbOK);
                // A table that forbids discounts brings it down to zero, while a refused
                // supervisor request below goes back to the previous percentage.
                Atribuir(f, 0.0);
                Atribuir(Cab("VDESCONTO"), Currency());
                CalcularValorTotal();
                aceito = false;
            }
        }
        if (aceito && !Usuario.Master && p > Usuario.LimiteDescVenda + 1e-9) {
            const std::string texto = rtl::Format("Alteração de desconto na venda de %f para %f", {FPDescontoAnterior, p});
            if (!Autorizar(texto, true, [p](const TUsuario& a) { return a.LimiteDescVenda >= p - 1e-9; }, false,
                           "Desconto acima do limite do usuário e nenhum supervisor autorizou")) {
                Atribuir(f, FPDescontoAnterior);
                Atribuir(Cab("VDESCONTO"), DescontoVenda(FPDescontoAnterior, Cab("SUBTOTAL").AsCurrency()));
                CalcularValorTotal();
                aceito = false;
            }
        }
        if (aceito) {
            // Without items yet, the percentage waits for them.
            FPDescontoPendente = Cab("SUBTOTAL").AsCurrency() == Currency() ? f.AsFloat() : 0;
            DistribuirDescontoVenda();
        }
    }
    // Read back from the field, since the checks above may have replaced the typed percentage.
    FPDescontoAnterior = f.AsFloat();
}

// Applies a percentage typed before the first item, once there is a subtotal to take it from. It
// was authorised when typed, so FPDescontoAnterior is set to it and nobody is asked again.
void TDMVendas::AplicarDescontoPendente() {
    if (FPDescontoPendente <= 0 || FDistribuindoDesconto || !CabecalhoEmEdicao() ||
        Cab("SUBTOTAL").AsCurrency() <= Currency())
        return;
    const double p = FPDescontoPendente;
    // Cleared before the work, so a nested call caused by the changes below finds nothing pending.
    FPDescontoPendente = 0;
    Atribuir(Cab("PDESCONTO"), p);
    FPDescontoAnterior = p;
    // Exchanged items keep their discount when the rest is spread, so the sale's amount cannot
    // fall below theirs. If 5% of 100.00 gives 5.00 and those items carry 8.00, the sale gets
    // 8.00.
    Atribuir(Cab("VDESCONTO"), std::max(DescontoVenda(p, Cab("SUBTOTAL").AsCurrency()), DescontoItensTrocados()));
    CalcularValorTotal();
    DistribuirDescontoVenda();
    AtualizarValorComissaoVenda();
}

void TDMVendas::cabSubtotalAlterado(db::TField&) {
    CalcularValorTotal();
    const Currency sub = Cab("SUBTOTAL").AsCurrency();
    // Decides which side is fixed. While items are posted the amount stands: 10.00 on a subtotal
    // grown from 100.00 to 200.00 becomes 5%. Otherwise the percentage stands: 10% grows from
    // 10.00 to 20.00. A zero subtotal gives 0% and avoids the division.
    if (FPostandoItens) {
        const double p = sub != Currency() ? Cab("VDESCONTO").AsCurrency().ToDouble() / sub.ToDouble() * 100 : 0;
        if (!rtl::SameValue(p, Cab("PDESCONTO").AsFloat(), 1e-12)) {
            Atribuir(Cab("PDESCONTO"), p);
            FPDescontoAnterior = p;
        }
    } else {
        const Currency v = DescontoVenda(Cab("PDESCONTO").AsFloat(), sub);
        if (Cab("VDESCONTO").AsCurrency() != v) Atribuir(Cab("VDESCONTO"), v);
        // The first call used the old discount, so the total is taken again now that the amount
        // may have changed.
        CalcularValorTotal();
    }
    AtualizarValorComissaoVenda();
}

void TDMVendas::DistribuirDescontoVenda() {
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    // While set, AplicarDescontoPendente returns at once and cabPComissaoAlterada does not walk
    // the items, which would move the cursor of the loop below.
    rtl::TFlagGuard distribuindo(FDistribuindoDesconto);
    // All rows have to be fetched for RecordCount to give the full number shown in the progress
    // text.
    TabelaDetalhe.FetchAll();
    std::vector<TItemDesconto> itens;
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next())
        itens.push_back({Item("VALORTOTAL").AsCurrency(), Item("VDESCONTO").AsCurrency(),
                         std::trunc(Item("QTDTROCA").AsFloat()) >= 1});
    const std::vector<Currency> descontos = DistribuirDesconto(itens, Cab("VDESCONTO").AsCurrency(),
                                                               Cab("SUBTOTAL").AsCurrency(),
                                                               Cab("TOTALTROCADO").AsCurrency());
    // Pairs each item with its discount by position, so both walks must meet the items in the same
    // order. Skipped items still advance the index, since the loop header does it.
    size_t i = 0;
    const int n = TabelaDetalhe.RecordCount();
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next(), ++i) {
        MostrarStatus(rtl::Format("Recalculando comissão do item %s - %s [%d de %d]",
                                  {Item("PRODUTO").AsString(), Item("DESCRICAO").AsString(), static_cast<int>(i + 1), n}));
        if (itens[i].Trocado) continue;
        TabelaDetalhe.Edit();
        Item("VDESCONTO").SetAsCurrency(descontos[i]);
        TabelaDetalhe.Post();
    }
    MostrarStatus("");
    TabelaDetalhe.First();
    AtualizarPercentualComissaoVenda();
}

void TDMVendas::cabValorTotalAlterado(db::TField&) {
    // Change is worked out only when cash payments have been entered.
    if (dstAVista.Active() && !dstAVista.IsEmpty()) CalcularTroco();
    AtualizarComissaoIndicacao();
}

// ---- Commission type and rate ----

void TDMVendas::cabTipoComAlterado(db::TField& f) {
    const std::string novo = rtl::Trim(f.AsString());
    // Must be decided before the authorisation, which resets it when the old type returns.
    bool mudou = novo != FTipoComAnterior;
    // The user needs both rights, AlterarPadroesCli and AlteraCom, to change the type alone. If
    // one is missing, a supervisor only has to supply that one.
    if (!FTipoComAutorizado.empty() && FTipoComAutorizado != novo && !Usuario.Master &&
        (!Usuario.AlterarPadroesCli || !Usuario.AlteraCom)) {
        const std::string texto = rtl::Format("Alteração de tipo da comissão de %s para %s", {FTipoComAutorizado, novo});
        if (!Autorizar(texto, true, [](const TUsuario& a) {
                return (Usuario.AlterarPadroesCli || a.AlterarPadroesCli) && (Usuario.AlteraCom || a.AlteraCom);
            })) {
            Atribuir(f, FTipoComAutorizado);
            mudou = false;
        }
    }
    FTipoComAutorizado = rtl::Trim(f.AsString());
    const std::string tipo = rtl::Trim(f.AsString());
    // The type decides which rate can be typed. With "P" the sale's rate is locked and the item
    // rates are open; with "V" it is the reverse. Without AlterarComissao both are locked.
    Cab("PCOMISSAO").ReadOnly = !(tipo != "P" && FConfig.AlterarComissao);
    Item("COMISSAO").ReadOnly = Item("VALOR_COMISSAO").ReadOnly = !(tipo != "V" && FConfig.AlterarComissao);
    if (mudou) {
        // Worked out before FTipoComAnterior is overwritten on the next line.
        const bool deVParaP = FTipoComAnterior == "V" && tipo == "P";
        FTipoComAnterior = tipo;
        if (deVParaP) RecalcularComissoesItens();
        // Moving to "V" lowers a rate above the maximum: 7 with a maximum of 5 becomes 5. A
        // maximum of 0 sets no limit. The remembered rates are set first, so the lowered rate does
        // not look like a change to authorise.
        if (tipo == "V" && FConfig.MaxComissaoVenda > 0 && Cab("PCOMISSAO").AsFloat() > FConfig.MaxComissaoVenda) {
            FPComissaoAplicada = FPComissaoAutorizada = rtl::RoundTo(FConfig.MaxComissaoVenda, -3);
            Atribuir(Cab("PCOMISSAO"), FPComissaoAplicada);
            AtualizarValorComissaoVenda();
        }
    }
}

void TDMVendas::cabValidarPComissao(db::TField& f) {
    if (rtl::Trim(Cab("TIPOCOM").AsString()) != "V") return;
    const double p = f.AsFloat();
    // The highest rate of a sale is MAXPCOMV, tested when it is set.
    if (!rtl::SameValue(p, FPComissaoAutorizada, 1e-9) && !Usuario.Master && FConfig.TipoComissao == "P" &&
        FConfig.MaxComissaoVenda > 0 && p > FConfig.MaxComissaoVenda) {
        const TClienteVenda c = LerCliente(Cab("CLIENTE").AsInteger());
        // The client's own default rate may exceed the maximum; another rate above it may not.
        if (!rtl::SameValue(p, c.PadPComissao, 1e-9)) throw rtl::Exception("Comissão superior à máxima permitida.");
    }
}

void TDMVendas::cabPComissaoAlterada(db::TField& f) {
    AtualizarValorComissaoVenda();
    const double p = f.AsFloat();
    // FPComissaoAutorizada is kept with three decimals, so the new rate is rounded alike: 4.0004
    // against 4 is no change and asks nobody.
    if (!rtl::SameValue(rtl::RoundTo(p, -3), FPComissaoAutorizada, 1e-9) && !Usuario.Master && !Usuario.AlteraCom &&
        !FPadraoComissaoCliente) {
        const std::string texto = rtl::Format("Alteração de comissão da venda de %f para %f", {FPComissaoAutorizada, p});
        if (!Autorizar(texto, true, [](const TUsuario& a) { return a.AlteraCom; })) {
            Atribuir(f, FPComissaoAutorizada);
            AtualizarValorComissaoVenda();
            return;
        }
    }
    // The rate goes down to the items only for type "V". It is skipped while a discount is being
    // spread, because that loop is already walking the same items, and for a rate already applied
    // unless it is the client's default.
    if (!FDistribuindoDesconto && (FPadraoComissaoCliente || !rtl::SameValue(p, FPComissaoAplicada, 1e-9)) &&
        rtl::Trim(Cab("TIPOCOM").AsString()) == "V" && TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty()) {
        rtl::TFlagGuard espalhando(FDistribuindoComissao);
        for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
            TabelaDetalhe.Edit();
            Escrever(Item("COMISSAO"), p);
            TabelaDetalhe.Post();
        }
        TabelaDetalhe.First();
        // The commission is taken on the value after the discount: 5% on 1000.00 less 100.00 gives
        // 45.00.
        Atribuir(Cab("TOTALVCOM"),
                 Currency::FromDouble(p * (Cab("SUBTOTAL").AsCurrency() - Cab("VDESCONTO").AsCurrency()).ToDouble() / 100));
    }
    FPComissaoAplicada = p;
    FPComissaoAutorizada = rtl::RoundTo(p, -3);
}

// Sets the sale's rate from its total quantity, using the bands in the settings. It acts only when
// commission is configured as "Q" and the sale's type is "V". A quantity of zero or less gives a
// rate of 0.
void TDMVendas::cabTotalQtdAlterado(db::TField& f) {
    if (FConfig.TipoComissao != "Q" || rtl::Trim(Cab("TIPOCOM").AsString()) != "V") return;
    double p = 0;
    const double quantidadeTotal = f.AsFloat();
    if (quantidadeTotal > 0) {
        std::vector<TFaixaComissao> faixas;
        const int n = rtl::StrToIntDef(Configuracao("parametros.comissao.comissaoqtd.reccount", "0"), 0);
        // The bands are numbered from 1 up to reccount. A missing or unreadable value is read as
        // 0.
        for (int i = 1; i <= n; ++i) {
            const std::string base = "parametros.comissao.comissaoqtd.rec" + std::to_string(i);
            faixas.push_back({rtl::StrToFloatDef(Configuracao(base + ".quantidade", "0"), 0),
                              rtl::StrToFloatDef(Configuracao(base + ".comissao", "0"), 0)});
        }
        p = ComissaoPorQuantidade(faixas, quantidadeTotal);
    }
    // Compared to four decimals, so a rounding difference does not rewrite the rate and spread it
    // over the items again.
    if (!rtl::SameValue(rtl::RoundTo(p, -4), rtl::RoundTo(Cab("PCOMISSAO").AsFloat(), -4), 1e-12)) {
        // Set before the field, so that cabPComissaoAlterada takes the computed rate as
        // authorised.
        FPComissaoAutorizada = rtl::RoundTo(p, -3);
        Escrever(Cab("PCOMISSAO"), p);
    }
}

// ---- Carrier, authorised buyer, address ----

void TDMVendas::cabValidarTransportador(db::TField& f) {
    // Null and 0 both mean no carrier, and only the name is blanked.
    if (f.IsNull() || f.AsInteger() == 0) {
        Atribuir(Cab("NOMETRANSP"), std::string());
        return;
    }
    std::string nome;
    bool achou = false;
    ExecutarConsulta("select PE.NOME_RAZAOSOCIAL from TRANSPORTADORES T join PESSOAS PE on PE.CODIGO = T.CODIGO\n"
                     "where T.CODIGO = :CODIGO",
                     [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                     [&](db::TIBSQL& q) {
                         achou = true;
                         nome = q.Fields(0)->AsString();
                     });
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    Atribuir(Cab("NOMETRANSP"), nome);
}

void TDMVendas::cabValidarAutorizado(db::TField& f) {
    if (f.IsNull()) {
        Atribuir(Cab("NOMEAUTDO"), std::string());
        return;
    }
    std::string nome;
    bool achou = false;
    // The buyer's number is searched together with the client, so a number registered only under
    // another client is refused.
    ExecutarConsulta("select NOME from AUTORIZADOS where CLIENTE = :CLIENTE and NUMORDEM = :NUMORDEM",
                     [&](db::TIBSQL& q) {
                         q.ParamByName("CLIENTE")->SetAsInteger(Cab("CLIENTE").AsInteger());
                         q.ParamByName("NUMORDEM")->SetAsInteger(f.AsInteger());
                     },
                     [&](db::TIBSQL& q) {
                         achou = true;
                         nome = q.Fields(0)->AsString();
                     });
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
    Atribuir(Cab("NOMEAUTDO"), nome);
}

void TDMVendas::PesquisarAutorizado() { pesquisarAutorizado(""); }

// Lets the user pick one of the client's buyers, starting from the typed name if there is one.
// Outside editing or without a client no window opens, and the method goes straight to restoring
// the current buyer's name.
void TDMVendas::pesquisarAutorizado(const std::string& Nome) {
    const int cliente = Cab("CLIENTE").AsInteger();
    int escolhido = 0;
    if (CabecalhoEmEdicao() && cliente > 0) {
        TPedidoPesquisa pedido;
        pedido.Tabela = &QyPesquisaAutorizados;
        // The client's code is a number of the sale, never text typed.
        pedido.SQL = "select AU.NUMORDEM, AU.NOME, AU.CPF_CNPJ from AUTORIZADOS AU\nwhere AU.CLIENTE = " +
                     std::to_string(cliente);
        pedido.NomeTela = "Autorizado em Vendas";
        QyPesquisaAutorizados.Close();
        QyPesquisaAutorizados.SelectSQL().SetText(pedido.SQL);
        if (!Nome.empty()) {
            pedido.CampoInicial = "NOME";
            pedido.TextoInicial = Nome;
        }
        // Starts as the full list of the client's buyers. The query is run again with the text
        // left here after the search, and its first row is the buyer chosen.
        std::string resultado = pedido.SQL;
        if (JanelasCadastro().Pesquisar(*this, pedido, resultado)) {
            db::TIBDataSet& q = QyPesquisaAutorizados;
            q.Close();
            q.SelectSQL().SetText(resultado);
            q.Open();
            if (!q.IsEmpty()) escolhido = q.FieldByName("NUMORDEM")->AsInteger();
            q.Close();
        }
    }
    if (escolhido > 0 && escolhido != Cab("AUTORIZADO").AsInteger()) {
        Cab("AUTORIZADO").SetAsInteger(escolhido);   // its rule writes the name
        return;
    }
    // Nothing chosen, or the same buyer: the buyer's name back.
    cabValidarAutorizado(Cab("AUTORIZADO"));
}

void TDMVendas::cabValidarEndereco(db::TField& f) {
    // Reads the client from the sale, so CLIENTE must already hold the new code.
    // cabClienteAlterado meets this by setting the address only after the client has changed.
    if (f.IsNull()) return;
    bool achou = false;
    ExecutarConsulta(
        "select EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO, EN.BAIRRO, CI.CIDADE, CI.UF from ENDERECOS EN\n"
        "left join CIDADES CI on CI.CODIGO = EN.CIDADE\n"
        "where EN.ID = :ID and (exists(select 1 from PESSOAS P where P.CODIGO = :CLIENTE and P.ENDERECO = EN.ID)\n"
        " or exists(select 1 from PESSOA_ENDERECO PE where PE.PESSOA_CODIGO = :CLIENTE and PE.ENDERECO_ID = EN.ID))",
        [&](db::TIBSQL& q) {
            q.ParamByName("ID")->SetAsInteger(f.AsInteger());
            q.ParamByName("CLIENTE")->SetAsInteger(Cab("CLIENTE").AsInteger());
        },
        [&](db::TIBSQL& q) {
            achou = true;
            // The parts are copied into the header's own fields, and only for an address that
            // passed the ownership condition.
            Atribuir(Cab("LOGRADOURO"), q.Fields(0)->AsString());
            Atribuir(Cab("NUMERO_ENDERECO"), q.Fields(1)->AsString());
            Atribuir(Cab("COMPLEMENTO"), q.Fields(2)->AsString());
            Atribuir(Cab("BAIRRO"), q.Fields(3)->AsString());
            Atribuir(Cab("CIDADE"), q.Fields(4)->AsString());
            Atribuir(Cab("UF"), q.Fields(5)->AsString());
        });
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
}

}  // namespace quarv
