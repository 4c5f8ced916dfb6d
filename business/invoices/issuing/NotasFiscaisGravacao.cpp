// What the issuing module does around the save of a note, and the
// maintenance operations of the note screen and the batches: the counter
// sale of a cancelled NFC-e, the edition of an offline NFC-e, the
// correction-letter dialogs and the renumbering of items.
#include <memory>
#include <string>
#include <tuple>

#include "business/invoices/NotaFiscalDados.h"
#include "business/sales/ExclusaoVenda.h"
#include "common/AcessoDados.h"
#include "common/Atualizador.h"
#include "common/ErrosFirebird.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "business/invoices/issuing/CalculoItemNota.h"
#include "business/invoices/issuing/CamposNota.h"
#include "business/invoices/issuing/CartaCorrecaoDados.h"
#include "business/invoices/issuing/CartaCorrecaoDialog.h"
#include "fiscal/dfe/FuncoesEmissao.h"
#include "business/invoices/issuing/NotasFiscaisDados.h"
#include "business/invoices/issuing/PagamentosEstorno.h"
#include "business/invoices/issuing/RepositorioXMLDados.h"
#include "registers/NCMVigente.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv {

using db::TDataSet;

namespace {

// The data set's controls off while a pass walks it.
class TSemControlesGravacao {
public:
    // Disabling and enabling are tied to the object's life, so the screen's controls come back
    // even when the pass throws. It keeps a reference: the data set must outlive it.
    explicit TSemControlesGravacao(TDataSet& d) : d_(d) { d_.DisableControls(); }
    ~TSemControlesGravacao() { d_.EnableControls(); }

private:
    TDataSet& d_;
};

// A field holding nothing but spaces counts as empty.
bool vazio(TDataSet& d, const char* campo) { return rtl::Trim(d.FieldByName(campo)->AsString()).empty(); }

// Deletes every row of an open side set.
void apagarLinhas(db::TIBDataSet& d) {
    // A closed set is left alone, so callers must open it first if its rows are to go. The loop
    // needs no Next, because each deletion leaves another row current until none remains.
    if (!d.Active()) return;
    d.First();
    while (!d.IsEmpty()) d.Delete();
}

}  // namespace

// ---- Save hooks --------------------------------------------------------------------------

void TDMNotasFiscais::AntesGravar(bool& Cancelar) {
    // The base class decides first, and a save it cancels changes nothing here. After that the
    // order is: drop empty side rows, remember the CNAE codes, then run the checks that can still
    // refuse the save.
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    TDataSet& N = TabelaPrincipal;
    // Optional rows that carry nothing are not kept.
    AbrirLocalEntrega();
    AbrirLocalRetirada();
    // One flag governs both sets: with TEM_LOCAL_ENTREGA at 0 the pickup place is deleted along
    // with the delivery place.
    if (N.FieldByName("TEM_LOCAL_ENTREGA")->AsInteger() == 0) {
        apagarLinhas(dstLocalEntrega);
        apagarLinhas(dstLocalRetirada);
    }
    AbrirRepositorioXML();
    // Either an XML or a file name is reason enough to keep the repository row; it goes when both
    // are missing. The methods that clear ARQUIVO_XML for an offline NFC-e lead here on the next
    // save.
    if (!dstRepositorioXML.IsEmpty() && dstRepositorioXML.FieldByName("ARQUIVO_XML")->IsNull() &&
        vazio(dstRepositorioXML, "NOME_ARQUIVO")) {
        // The id is read before the deletion, since afterwards the current row is no longer this
        // one.
        const int id = dstRepositorioXML.FieldByName("ID")->AsInteger();
        dstRepositorioXML.Delete();
        // The note does not keep pointing at the row removed.
        db::TField* ponteiro = N.FieldByName("REPOSITORIO_ID");
        // The pointer is cleared only when it names the deleted row; one that names another
        // document stays. The note may be in browse state at this point, hence the Edit before the
        // field is changed.
        if (!ponteiro->IsNull() && ponteiro->AsInteger() == id) {
            if (!db::InEditModes(N.State())) N.Edit();
            ponteiro->Clear();
        }
    }
    AbrirIntermediador();
    // The intermediary is identified by its CPF or CNPJ, so a row without one is dropped even if
    // other fields were filled in.
    if (!dstIntermediador.IsEmpty() && vazio(dstIntermediador, "CPF_CNPJ")) apagarLinhas(dstIntermediador);
    // The carrier row made ready when the note was put in edit and left
    // empty.
    AbrirTransportador();
    if (!dstTransportador.IsEmpty() && dstTransportador.Locate("TIPO_ENVIO", rtl::Variant(1))) {
        // One filled field of the list keeps the row: a plate alone is enough. A column outside
        // the list does not count, so a new carrier field must be added here or a row holding just
        // that field is deleted.
        bool vazia = true;
        for (const char* c : {"NOME", "CPF_CNPJ", "IE", "ENDERECO", "BAIRRO", "CEP", "CIDADE", "UF", "PLACA_VEICULO",
                              "RNTRC_VEICULO", "UF_PLACAVEICULO", "PLACA_VEICULO2", "PLACA_VEICULO3"})
            vazia = vazia && vazio(dstTransportador, c);
        if (vazia) dstTransportador.Delete();
    }
    AbrirRetencao();
    if (!dstRetencao.IsEmpty()) {
        // The row is dropped only when all seven amounts are exactly zero. An INSS base of 100.00
        // with a tax of 0.00 still keeps it.
        bool zerada = true;
        for (const char* c : {"BASECALC_INSS", "VALOR_INSS", "BASECALC_IRRF", "VALOR_IRRF", "VALOR_CSLL", "VALOR_PIS",
                              "VALOR_COFINS"})
            zerada = zerada && dstRetencao.FieldByName(c)->AsCurrency() == rtl::Currency();
        if (zerada) apagarLinhas(dstRetencao);
    }
    AbrirGuiaTransitoAgro();
    // Series and number must both be blank for the transit guide to go; either one keeps it.
    if (!dstGuiaTransitoAgro.IsEmpty() && vazio(dstGuiaTransitoAgro, "NUMERO") && vazio(dstGuiaTransitoAgro, "SERIE"))
        apagarLinhas(dstGuiaTransitoAgro);

    const std::string modelo = N.FieldByName("MODELO")->AsString();
    if ((modelo == "3E" || modelo == "3R") && dstServicos.Active()) {
        // The CNAE last used for each service-list code.
        TSemControlesGravacao desabilitados(dstServicos);
        // The key ends in the service code, so code 1.07 is stored under
        // "notasfiscais.servicos.cnae_lst.1.07". When several rows share a code, the last in row
        // order is the one kept.
        for (dstServicos.First(); !dstServicos.Eof(); dstServicos.Next())
            GravarConfiguracao("notasfiscais.servicos.cnae_lst." + dstServicos.FieldByName("TIPO_SERVICO")->AsString(),
                               TipoConfigTexto, rtl::Variant(dstServicos.FieldByName("CNAE_LST")->AsString()),
                               FBancoDados, false, rtl::Variant(std::string()));
    }
    // Data conversion and XML import skip the checks from here on, but the removal of empty rows
    // above has already been applied to them.
    if (FConfig.DadosAtualizando || FImportandoXML) return;
    ExigirAliquotaPorUnidade();
    // Purpose 2 is the complementary NF-e. One reference in either set satisfies the rule, and a
    // set that is not open counts as having none.
    if (modelo == "55" && N.FieldByName("NFE_FINALIDADE")->AsInteger() == 2 &&
        (!dstNFNFe.Active() || dstNFNFe.IsEmpty()) && (!dstNFDF.Active() || dstNFDF.IsEmpty()))
        throw rtl::Exception("Para NF-e complementar, informe a NF ou NF-e referenciada (Dados Adicionais -> "
                             "Documentos referenciados)");
    // The number is checked only when FVerificarNumero asks for it, and AposGravar turns the flag
    // off again. A failed check sets Cancelar without an exception, so any explanation to the user
    // has to come from VerificarUltimoNumero.
    if (FVerificarNumero) {
        TDMNotaFiscal geracao(nullptr, FBancoDados);
        if (!geracao.VerificarUltimoNumero(modelo, N.FieldByName("SERIE")->AsString(),
                                           N.FieldByName("NUMERO")->AsInteger(), GetIDNotaFiscal()))
            Cancelar = true;
    }
}

// Runs from AntesGravar, where its exception is what stops the save. It looks for the first
// offending item, puts the cursor back and only then throws, so the message names a single item
// even if several are wrong.
void TDMNotasFiscais::ExigirAliquotaPorUnidade() {
    // CST 03 is a contribution of so much per unit: an item without its rate
    // in reais per unit is not saved as a contribution of 0.
    db::TIBDataSet& I = TabelaDetalhe;
    if (!I.Active() || I.IsEmpty()) return;
    TSemControlesGravacao desabilitados(I);
    // The position is kept as an item number and looked up again at the end.
    const int atual = I.FieldByName("ITEM")->AsInteger();
    std::string falta;
    // A filled falta ends both loops: break leaves the pair of taxes, and the loop condition
    // leaves the items.
    for (I.First(); !I.Eof() && falta.empty(); I.Next())
        for (const auto& [cst, aliquota, imposto] :
             {std::tuple<const char*, const char*, const char*>{"PIS_CST", "PIS", "do PIS"},
              {"COFINS_CST", "COFINS", "da COFINS"}}) {
            db::TField* a = I.FieldByName(aliquota);
            // With PIS_CST "03", a PIS rate that is null or 0 is refused and 0.15 passes. Any
            // other CST passes whatever the rate, and the COFINS pair is tested the same way.
            if (rtl::Trim(I.FieldByName(cst)->AsString()) != "03" || (!a->IsNull() && a->AsFloat() > 0)) continue;
            const std::string produto = rtl::Trim(I.FieldByName("COD_ITEM")->AsString());
            falta = rtl::Format("O item %s%s tem o CST 03 %s (alíquota por unidade de medida) sem a alíquota em reais "
                                "por unidade.\r\rInforme no item (ou no cadastro do produto) a alíquota %s em reais "
                                "por unidade e grave a nota novamente.",
                                {I.FieldByName("ITEM")->AsString(), produto.empty() ? "" : " (produto " + produto + ")",
                                 imposto, imposto});
            break;
        }
    // The cursor is restored before the throw, so the user is back on the item being edited when
    // the message appears.
    I.Locate("ITEM", rtl::Variant(atual));
    if (!falta.empty()) throw rtl::Exception(falta);
}

void TDMNotasFiscais::AposGravar() {
    // Not the master/detail step: the note and its items are refreshed here.
    TDMCadastro::AposGravar();
    // These flags describe the edit that has just ended. They are reset before the early return,
    // so they do not leak into the next note even when the data set is closed or empty.
    FVerificarNumero = false;
    FEditandoObservacoes = false;
    FGuardadoAntesDoEnvio = false;
    FEnvioSemResposta = false;
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    // The note's row is read again first, then its items, so that both show what the database
    // stored.
    TabelaPrincipal.RefreshRecord();
    AtualizarItens();
}

// Rereads the items of the current note and keeps the user on the same item number. If that item
// is gone, the first row becomes current.
void TDMNotasFiscais::AtualizarItens() {
    db::TIBDataSet& I = TabelaDetalhe;
    if (!I.Active()) return;
    TSemControlesGravacao desabilitados(I);
    // Zero stands for "no current item" and suppresses the search after reopening. The number must
    // be taken before the Close, which drops the rows.
    const int item = I.IsEmpty() ? 0 : I.FieldByName("ITEM")->AsInteger();
    // The rows as stored, read again in one query.
    I.Close();
    I.ParamByName("ID_NOTAFISCAL")->SetAsInteger(GetIDNotaFiscal());
    I.Open();
    if (item > 0 && !I.Locate("ITEM", rtl::Variant(item))) I.First();
}

// ---- The conversion of the notes' item values (version 2.5) ------------------------------------

namespace {

// Same role as the deleter of the event batches: the form is released through ui::Free on each way
// out.
struct TLiberarProgressoGravacao {
    void operator()(TFProgresso* p) const { ui::Free(p); }
};

// Serves both as the threshold of the comparison and as the value recorded when the conversion
// ends.
const char* const VersaoConversao = "2.5.0.0";

// Below the target in the four-part comparison (an empty text is below).
bool versaoAbaixo(const std::string& Versao) { return MaiorVersao(rtl::Trim(Versao), VersaoConversao) == VersaoConversao; }

}  // namespace

// Recomputes the tax values stored on the items of the existing notes. It works in three stages:
// read and calculate everything into memory, write a script of the updates to the log folder, then
// apply the same values with a bound statement. The version is recorded last.
void TDMNotasFiscais::ConverterDadosVersao25() {
    if (!FBancoDados || FConfig.DadosAtualizando) return;
    if (versaoAbaixo(VersaoBanco(FBancoDados) + ".0.9999")) return;
    std::string registrada;
    // With no version recorded the default is an empty text, which counts as below the target, so
    // a database never converted goes on.
    LerConfiguracao("notasfiscais.dados.versao_atualizada", "", false, registrada, FBancoDados);
    if (!versaoAbaixo(registrada)) return;

    quarv::GravarLog("******* Iniciando conversão dados de notas fiscais QUARV 2.5");
    // The updating state stays on for the whole conversion. Whatever comes after this line has to
    // pass through TFim, which turns it off.
    SetDadosAtualizando(true);
    std::unique_ptr<TFProgresso, TLiberarProgressoGravacao> progresso;
    // Cleanup for every exit after this point, the early return and exceptions included. It is
    // declared after progresso and so destroyed before it, while the reference is still valid. The
    // main data set is closed before the updating state ends.
    struct TFim {
        TDMNotasFiscais& m;
        std::unique_ptr<TFProgresso, TLiberarProgressoGravacao>& p;
        ~TFim() {
            p.reset();
            m.FFiltro.Clear();
            // A destructor that lets an exception out ends the program, so a failure to close is
            // logged and goes no further.
            try {
                if (m.TabelaPrincipal.Active()) m.TabelaPrincipal.Close();
                m.SetDadosAtualizando(false);
            } catch (const std::exception& e) {
                quarv::GravarLog(std::string("ConverterDadosVersao25: ") + e.what());
            }
        }
    } fim{*this, progresso};
    // Called on success and when there is nothing to convert. After a failure it is not reached,
    // so the recorded version stays as it was and a later call tries again.
    auto registrar = [this] {
        GravarConfiguracao("notasfiscais.dados.versao_atualizada", TipoConfigTexto,
                           rtl::Variant(std::string(VersaoConversao)), FBancoDados);
    };

    FFiltro.Clear();
    FFiltro.Add("ID_NOTAFISCAL >= 0");
    AplicarFiltro();
    TDataSet& N = TabelaPrincipal;
    TDataSet& I = TabelaDetalhe;
    if (!N.Active() || N.IsEmpty()) return registrar();
    // Fetches all notes, so that RecordCount below gives the progress form its real maximum.
    N.Last();
    progresso.reset(TFProgresso::Inicializar("Convertendo dados de notas fiscais", N.RecordCount(), false));

    // The values go bound into one statement; the script text is kept in
    // the log folder as the record of what was written.
    struct TLinha {
        // The lines are filled by position in the push_back below. The first seven members share
        // one type, so changing their order here without changing it there would still compile and
        // would write one tax into another's column.
        Currency ICMS, ICMSST, IPI, PIS, COFINS, Base, FUNRURAL;
        int Id, Item;
    };
    std::vector<TLinha> linhas;
    int lidas = 0;
    // Reading finishes before any update starts, so each value is calculated from the data as it
    // stood before the conversion.
    for (N.First(); !N.Eof(); N.Next()) {
        // The note's data is built once per note and passed to the ICMS ST calculation, the one
        // that needs it besides the item. NotaCalculo and ItemCalculo read the current rows, so
        // they must be called with both cursors in place.
        const TNotaCalculo nota = NotaCalculo();
        for (I.First(); !I.Eof(); I.Next()) {
            const TItemCalculoNota item = ItemCalculo();
            // The base is the item total less its discount: 100.00 with a discount of 10.00 gives
            // 90.00.
            linhas.push_back({ValorICMS(item), ValorICMSST(item, nota), ValorIPI(item), ValorPIS(item),
                              ValorCOFINS(item), Moeda(I, "VALOR_TOTAL") - Moeda(I, "VALOR_DESCONTO"),
                              ValorFUNRURAL(item), GetIDNotaFiscal(), I.FieldByName("ITEM")->AsInteger()});
        }
        // The form is updated every 50 notes and once more after the loop. With 120 notes it shows
        // 50, 100 and finally 120.
        if (++lidas % 50 == 0) progresso->SetProgresso(lidas);
    }
    progresso->SetProgresso(lidas);

    // An SQL literal needs a dot as decimal separator, whatever the regional settings. Four places
    // match the precision of Currency.
    auto numero = [](Currency v) { return FormatarNumeroPonto(v.ToDouble(), 4); };
    std::string script;
    // This text repeats the bound statement further down with its values written in. A column
    // changed in one must be changed in the other, or the script stops being a true record of what
    // was written.
    for (const TLinha& l : linhas)
        script += "update ITENS_NOTAFISCAL set VALOR_ICMS = " + numero(l.ICMS) + ", VALOR_ICMS_ST = " + numero(l.ICMSST) +
                  ", VALOR_IPI = " + numero(l.IPI) + ", VALOR_PIS = " + numero(l.PIS) + ", VALOR_COFINS = " +
                  numero(l.COFINS) + ", FUNRURAL_BASECALC = IIF(COALESCE(FUNRURAL, 0) = 0, 0, " + numero(l.Base) +
                  "), VALOR_FUNRURAL = " + numero(l.FUNRURAL) + " where ID_NOTAFISCAL = " + std::to_string(l.Id) +
                  " and ITEM = " + std::to_string(l.Item) + ";\r\n";
    // The script is a record and not a step of the conversion: if the folder cannot be written,
    // the failure is logged and the updates still go ahead.
    try {
        rtl::WriteFileBytes(PastaLogs() + "ATUALIZAR_NF_VERSAO_2_5.sql", script);
    } catch (const std::exception& e) {
        quarv::GravarLog(std::string("ConverterDadosVersao25: ") + e.what());
    }
    try {
        NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            // The text is set once and only the parameters change per item. An item whose FUNRURAL
            // is null or 0 gets a base of 0; with a rate of 1.5 and a base of 90.00 it gets 90.00.
            q.SQL().SetText("update ITENS_NOTAFISCAL set VALOR_ICMS = :VALOR_ICMS, VALOR_ICMS_ST = :VALOR_ICMS_ST, "
                            "VALOR_IPI = :VALOR_IPI, VALOR_PIS = :VALOR_PIS, VALOR_COFINS = :VALOR_COFINS, "
                            "FUNRURAL_BASECALC = IIF(COALESCE(FUNRURAL, 0) = 0, 0, :BASE), "
                            "VALOR_FUNRURAL = :VALOR_FUNRURAL where ID_NOTAFISCAL = :ID_NOTAFISCAL and ITEM = :ITEM");
            for (const TLinha& l : linhas) {
                q.ParamByName("VALOR_ICMS")->SetAsCurrency(l.ICMS);
                q.ParamByName("VALOR_ICMS_ST")->SetAsCurrency(l.ICMSST);
                q.ParamByName("VALOR_IPI")->SetAsCurrency(l.IPI);
                q.ParamByName("VALOR_PIS")->SetAsCurrency(l.PIS);
                q.ParamByName("VALOR_COFINS")->SetAsCurrency(l.COFINS);
                q.ParamByName("BASE")->SetAsCurrency(l.Base);
                q.ParamByName("VALOR_FUNRURAL")->SetAsCurrency(l.FUNRURAL);
                q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(l.Id);
                q.ParamByName("ITEM")->SetAsInteger(l.Item);
                q.ExecQuery();
                q.Close();
            }
            return 0;
        });
    } catch (const std::exception& e) {
        // Logged and thrown again, which skips the recording of the version; TFim still closes the
        // data set and ends the updating state.
        quarv::GravarLog(std::string("Erro na atualização: ") + e.what());
        throw;
    }
    quarv::GravarLog("******* Conversão dados de notas fiscais QUARV 2.5 finalizada com sucesso");
    registrar();
}

// ---- Batches over the notes in edition ----------------------------------------------------------

namespace {

using TProgressoLote = std::unique_ptr<TFProgresso, TLiberarProgressoGravacao>;

// An item's classification that the NCM rule takes, as the counter does: the
// note still in edition goes to the authority on the shop's day.
const std::string NCMValido = CondicaoNCMValido(
    "I.CLASS_FISCAL", "exists (select 1 from PRODUTOS PS where PS.CODIGO = I.COD_ITEM and PS.TIPO = 9)");

}  // namespace

// Brings the NCM of items the rule rejects up to date with the product's, note by note. It works
// with direct SQL on the database, and the list is read into memory first. In the result,
// Autorizadas counts the notes updated.
TResultadoLote TDMNotasFiscais::AtualizarNCMsNFeEmEdicao() {
    if (db::InEditModes(TabelaPrincipal.State())) throw rtl::Exception("Operação não permitida. Dados em edição");
    TProgressoLote progresso(TFProgresso::Inicializar("Atualizando NCMs das NFe em edição", 0, true));
    struct TNota {
        int id = 0, repositorio = 0;
        std::string modelo, serie, numero;
    };
    std::vector<TNota> notas = NaTransacaoPropria(FBancoDados, [](db::TIBSQL& q) {
        q.SQL().SetText(std::string("select N.ID_NOTAFISCAL, N.MODELO, N.SERIE, N.NUMERO, coalesce(N.REPOSITORIO_ID, 0) "
                                    "from NOTASFISCAIS N where N.MODELO in ('55', '65') and N.SITUACAO = 4 and "
                                    "N.NFE_PROTOCOLO_AUTORIZACAO is null and exists (select 1 from ITENS_NOTAFISCAL I "
                                    "where I.ID_NOTAFISCAL = N.ID_NOTAFISCAL and not ") +
                        NCMValido + ") order by N.MODELO, N.SERIE, N.NUMERO");
        std::vector<TNota> r;
        // The indexes follow the select list while the values follow the members of TNota, so the
        // repository id, selected last, comes second here.
        for (q.ExecQuery(); !q.Eof(); q.Next())
            r.push_back({q.Fields(0)->AsInteger(), q.Fields(4)->AsInteger(), rtl::Trim(q.Fields(1)->AsString()),
                         rtl::Trim(q.Fields(2)->AsString()), q.Fields(3)->AsString()});
        return r;
    });
    progresso->SetMaxValue(static_cast<int>(notas.size()));
    TResultadoLote r;
    auto status = [&](const std::string& s) {
        progresso->SetStatus(s);
        r.Mensagens.push_back(s);
    };
    for (const TNota& n : notas) {
        // A stop requested by the user takes effect between notes. Those already committed stay
        // updated, and the summary still appears for them.
        if (progresso->Parar()) {
            r.Interrompido = true;
            break;
        }
        // Each note on a transaction of its own: a note that fails keeps
        // nothing of what its statements did.
        db::TIBTransaction tr(FBancoDados);
        try {
            // The guard lives inside the try, so it has already ended the transaction by the time
            // the catch logs the error.
            db::TTransactionGuard guarda(tr);
            db::TIBSQL q(FBancoDados, &tr);
            // Two conditions limit the change. The product must have a different NCM, where "is
            // distinct from" also treats a null against a filled code as different, and the item's
            // present code must fail the rule. An item with a valid code keeps it even if the
            // product was reclassified since.
            q.SQL().SetText(std::string("update ITENS_NOTAFISCAL I set I.CLASS_FISCAL = (select P.NCM from PRODUTOS P "
                                        "where P.CODIGO = I.COD_ITEM) where I.ID_NOTAFISCAL = :ID_NOTAFISCAL and "
                                        "exists (select 1 from PRODUTOS P where P.CODIGO = I.COD_ITEM and P.NCM is "
                                        "distinct from I.CLASS_FISCAL) and not exists (select 1 from NOTASFISCAIS N "
                                        "where N.ID_NOTAFISCAL = I.ID_NOTAFISCAL and ") +
                            NCMValido + ")");
            q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(n.id);
            q.ExecQuery();
            const int itens = q.RowsAffected();
            q.Close();
            // No row changed means that the product offers no other code for the rejected items.
            // The note is left as it was and appears neither in the counts nor in the messages.
            if (itens == 0) {
                guarda.Rollback();
            } else {
                // The pointer is cleared before the document is deleted, so the note does not
                // refer to a missing row between the two steps. Both run in the transaction of the
                // item update: new codes and old XML never remain together.
                if (n.repositorio > 0) {
                    // The document built with the old codes is no longer the note's.
                    const std::pair<const char*, int> passos[] = {
                        {"update NOTASFISCAIS set REPOSITORIO_ID = null where ID_NOTAFISCAL = :ID", n.id},
                        {"delete from REPOSITORIO_XML where ID = :ID", n.repositorio}};
                    for (const auto& [sql, chave] : passos) {
                        q.SQL().SetText(sql);
                        q.ParamByName("ID")->SetAsInteger(chave);
                        q.ExecQuery();
                        q.Close();
                    }
                }
                // Counting comes after the commit, so a commit that fails is counted as an error
                // and not as an update.
                guarda.Commit();
                ++r.Autorizadas;
                status(rtl::Format("Modelo: %s Série: %s Número: %s : %d itens atualizados",
                                   {n.modelo, n.serie, n.numero, itens}));
            }
        } catch (const std::exception& e) {
            quarv::GravarLog(LinhaLogLote("AtualizarNCMsNFeEmEdicao", n.modelo, n.serie, n.numero, e.what()));
            ++r.Erros;
            status(rtl::Format("Modelo: %s Série: %s Número: %s : Erro na atualização", {n.modelo, n.serie, n.numero}));
        }
        progresso->IncProgresso();
    }
    progresso.reset();
    // When no note was changed or failed, the method ends without a dialog and the caller has just
    // the empty result.
    if (r.Autorizadas + r.Erros > 0)
        ui::MessageDlg(rtl::Format("Atualização de NCMs de NFe e NFCe em edição concluído.\r\n\r\n%d notas "
                                   "atualizadas\r\n%d notas com erro na atualização",
                                   {r.Autorizadas, r.Erros}),
                       ui::mtInformation, ui::mbOK);
    return r;
}

// Generates in offline contingency the NFC-e's still without a stored document. Each note is
// built, signed and validated, and its XML and new emission type are then saved together. A
// failure affects that note alone.
TResultadoLote TDMNotasFiscais::GerarNFCesEmEdicao() {
    TDataSet& N = TabelaPrincipal;
    if (db::InEditModes(N.State())) throw rtl::Exception("Operação não permitida. Dados em edição");
    TResultadoLote r;
    FFiltro.Clear();
    for (const char* l : {"NOTASFISCAIS.MODELO = '65'", "and SITUACAO = 4", "and NOTASFISCAIS.REPOSITORIO_ID is null"})
        FFiltro.Add(l);
    AplicarFiltro();
    if (!N.Active()) N.Open();
    // As in the other batches, the whole set is fetched to obtain the count, which here also goes
    // into the question to the user.
    N.Last();
    const int total = N.IsEmpty() ? 0 : N.RecordCount();
    if (total == 0 || !Confirmar(rtl::Format("Há %d NFC-e's não geradas. Tentar gerar agora?", {total}))) return r;
    // Each is signed: none with an expired certificate.
    verificarCertificado();
    TProgressoLote progresso(TFProgresso::Inicializar("Gerando NFC-e's em edição", total, true));
    // One reason and one start time serve the whole batch, which is why they are stored before the
    // loop and not per note.
    GravarConfiguracao("nfce.motivo_contingencia", TipoConfigTexto,
                       rtl::Variant(std::string("Contingência automática por problemas técnicos")), FBancoDados, false,
                       rtl::Variant(std::string()));
    GravarConfiguracao("nfce.datahora_contingencia", TipoConfigTexto,
                       rtl::Variant(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", AgoraDoDocumento())),
                       FBancoDados, false, rtl::Variant(std::string()));
    auto status = [&](const std::string& s) {
        progresso->SetStatus(s);
        r.Mensagens.push_back(s);
    };
    for (N.First(); !N.Eof(); N.Next()) {
        if (progresso->Parar()) {
            r.Interrompido = true;
            break;
        }
        // The identifiers are copied from the row before the component works on the note; the
        // update, the log line and the messages use these copies.
        const int id = GetIDNotaFiscal();
        const std::string modelo = N.FieldByName("MODELO")->AsString(), serie = N.FieldByName("SERIE")->AsString(),
                          numero = N.FieldByName("NUMERO")->AsString();
        try {
            // A note of normal emission may have reached the authority before
            // its issuer stopped (the point of sale killed after sending):
            // while the authority answers for its key, no second key is made
            // for the number.
            if (rtl::Trim(N.FieldByName("NFE_TIPO_EMISSAO")->AsString()) != "9") {
                // Builds the document as a normal emission to recover the key under which it may
                // have been sent. The emission type is a digit of the key, 1 for normal and 9 for
                // offline, so the same number has a different key in each form.
                GerarNFCe(false);
                FNFe->NotasFiscais().Assinar(true);
                const std::string chave = FNFe->NotasFiscais()[0].NumID();
                try {
                    FNFe->Consultar({}, false);
                } catch (const std::exception&) {
                    // Without an answer, or with another content: the code decides.
                }
                // The decision rests on the code alone, because the consultation's exceptions are
                // swallowed above.
                const int cStat = FNFe->WebServices().Consulta.cStat;
                // 100 and 150 are authorised; 110, 301, 302 and 303 are denied use. In all six the
                // number is already taken at the authority. The exception is caught by this note's
                // own catch, so it counts as an error and the batch goes on. Code 217, note not
                // found, lets the generation continue.
                if (cStat == 100 || cStat == 150 || cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303)
                    throw rtl::Exception(rtl::Format(
                        "A SEFAZ já tem a NFC-e de chave %s (retorno %d): não é gerada em contingência; a consulta da "
                        "nota ou a próxima abertura do PDV a registram",
                        {chave, cStat}));
            }
            // Built again from the start, now as contingency, since the document above carries the
            // normal key. Signing comes before validation, and the XML is taken only after both: a
            // note that fails either one stores nothing.
            GerarNFCe(true);
            FNFe->NotasFiscais().Assinar(true);
            FNFe->NotasFiscais().Validar();
            const std::string xml = FNFe->NotasFiscais()[0].XMLAssinado();
            NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
                db::TIBTransaction& tr = *q.Transaction();
                // The XML row, the note's pointer to it and the audit entry share one transaction,
                // so no document is left without a note that points to it.
                const int repositorio = TDMRepositorioXML::GravarXML(xml, tr);
                q.SQL().SetText("update NOTASFISCAIS set NFE_TIPO_EMISSAO = :TIPO, REPOSITORIO_ID = :REPOSITORIO "
                                "where ID_NOTAFISCAL = :ID_NOTAFISCAL");
                // Type 9 is the offline contingency of the NFC-e, the same value tested above to
                // decide whether the authority is consulted first.
                q.ParamByName("TIPO")->SetAsInteger(9);
                q.ParamByName("REPOSITORIO")->SetAsInteger(repositorio);
                q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
                q.ExecQuery();
                q.Close();
                GravarLogTabela('A', "NOTASFISCAIS", rtl::Variant(id), "Autorizar Pendentes: Geração de NFCe em edição",
                                &tr);
                return 0;
            });
            ++r.Autorizadas;
            status(rtl::Format("Serie: %s Número: %s : Gerada com sucesso", {serie, numero}));
        } catch (const std::exception& e) {
            quarv::GravarLog(LinhaLogLote("GerarNFCesEmEdicao", modelo, serie, numero, e.what()));
            ++r.Erros;
            status(rtl::Format("Série: %s Número: %s : Erro na geração da NFC-e", {serie, numero}));
        }
        progresso->IncProgresso();
    }
    progresso.reset();
    if (r.Autorizadas + r.Erros > 0)
        ui::MessageDlg(rtl::Format("Processamento de NFC-e's em edição concluído.\r\n\r\n%d notas geradas\r\n%d "
                                   "notas com erro na geração",
                                   {r.Autorizadas, r.Erros}),
                       ui::mtInformation, ui::mbOK);
    else
        ui::MessageDlg("Nenhuma NF-e a consultar encontrada", ui::mtInformation, ui::mbOK);
    return r;
}

// ---- The counter sale of a cancelled NFC-e ----------------------------------------------------------

int TDMNotasFiscais::VendaDaNota() {
    // Gives the number of the sale linked to the current note, or 0 when there is none. Two or
    // more links raise an exception, because there would be no way to tell which sale to delete.
    const int id = GetIDNotaFiscal();
    return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select NUMERO from VENDAS_NOTASFISCAIS where ID_NOTAFISCAL = :ID_NOTAFISCAL");
        q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
        int venda = 0, linhas = 0;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            venda = q.Fields(0)->AsInteger();
            ++linhas;
        }
        if (linhas > 1) throw rtl::Exception("Há mais de um pedido vinculado a esta NFC-e. Exclusão não permitida");
        return venda;
    });
}

// Two barriers in order: a sale already in a batch cannot be deleted by anyone while the setting
// is on, and after that the user needs the permission or a supervisor who has it. The batch test
// comes first, so nobody is asked to authorise what would be refused anyway.
bool TDMNotasFiscais::PodeExcluirVenda() {
    if (LerConfiguracaoBool("parametros.vendas.bloquear_alteracao_venda_em_lote", false, true, FBancoDados)) {
        const int id = GetIDNotaFiscal();
        const int lote = NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            q.SQL().SetText("select first 1 lv.LOTE\nfrom LOTE_VENDA lv\n"
                            "left join VENDAS_NOTASFISCAIS vn on (vn.NUMERO = lv.VENDA)\n"
                            "where vn.ID_NOTAFISCAL = :ID_NOTAFISCAL");
            q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
            q.ExecQuery();
            return q.Eof() ? 0 : q.Fields(0)->AsInteger();
        });
        // One batch is enough to block. The number is shown with seven digits, so batch 42 appears
        // as 0000042.
        if (lote > 0) {
            ui::MessageDlg(rtl::Format("Pedido incluído no lote nº %7.7d. Não é possível excluir.", {lote}),
                           ui::mtError, ui::mbOK);
            return false;
        }
    }
    if (Usuario.Master || Usuario.ExcluirVenda) return true;
    const std::string texto =
        "Exclusão de Venda Nº " + TabelaPrincipal.FieldByName("NUMERO")->AsString() + " por cancelamento de NFC-e";
    // Asks again after an authoriser without the permission, and ends when one has it or the
    // request is given up. PedirSupervisor, when set, answers in place of the dialog.
    for (;;) {
        TUsuario autorizador;
        const bool ok = PedirSupervisor ? PedirSupervisor(texto, autorizador) : [&] {
            TPedidoDialogoAutorizacao pedido;
            pedido.Info = texto;
            pedido.Banco = FBancoDados;
            return DialogoAutorizacao(pedido, autorizador);
        }();
        // A confirmation that brings no user code is treated as a refusal.
        if (!ok || autorizador.Codigo < 1) return false;
        if (autorizador.Master || autorizador.ExcluirVenda) {
            // The supervisor's code is kept in the module until RemoverVinculoVendaPDV sets it
            // back to 0, so one approval serves one note.
            FSupervisor = autorizador.Codigo;
            return true;
        }
        ui::MessageDlg("Autorizador sem permissões suficientes", ui::mtError, ui::mbOK);
    }
}

// Describes in text the payments of the sale that still have to be refunded. An empty list means
// nothing stands in the way of deleting it.
std::vector<std::string> TDMNotasFiscais::PagamentosAEstornar(int Venda) {
    std::vector<std::string> linhas;
    for (const TPagamentoAEstornar& p : PagamentosAEstornarVenda(FBancoDados, Venda, GetIDNotaFiscal()))
        linhas.push_back(DescreverPagamentoAEstornar(p, "pela tela de vendas", "pelo TEF"));
    return linhas;
}

// Makes the decision and holds all the questions to the user, but writes nothing to the sale;
// AplicarVinculoVendaPDV does the writing. Nenhum is returned for an empty data set or a model
// other than 65.
TDMNotasFiscais::TVinculoVendaPDV TDMNotasFiscais::DecidirVinculoVendaPDV() {
    TDataSet& N = TabelaPrincipal;
    if (!N.Active() || N.IsEmpty() || N.FieldByName("MODELO")->AsString() != "65") return TVinculoVendaPDV::Nenhum;
    // Mode 0 deletes the sale without asking, 1 asks and is the default, and 2 just unlinks. Any
    // other value also ends in unlinking.
    const int modo = LerConfiguracaoInt("nfce.excluir_venda_cancelamento", 1, true, FBancoDados);
    // Money received through a PSP or a card acquirer stays received when the
    // note goes: the sale keeps its payments until they are refunded.
    if (modo != 2) {
        const int venda = VendaDaNota();
        const std::vector<std::string> pagamentos = venda > 0 ? PagamentosAEstornar(venda) : std::vector<std::string>{};
        // A confirmed payment overrides modes 0 and 1: the user is told which payments to refund,
        // and the sale is unlinked instead of deleted.
        if (!pagamentos.empty()) {
            std::string texto = rtl::Format("A venda %d tem pagamento confirmado e não foi excluída: ela foi "
                                            "desvinculada da NFC-e.\r\n\r\nEstorne antes de excluir a venda:",
                                            {venda});
            for (const std::string& l : pagamentos) texto += "\r\n- " + l;
            ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
            return TVinculoVendaPDV::Desvincular;
        }
    }
    // The permission is sought only once deletion is wanted, since it may open the supervisor's
    // dialog. A "no", a batch lock or a refused authorisation all lead to unlinking, not to
    // leaving the sale untouched.
    bool excluir = modo == 0 || (modo == 1 && Confirmar("Excluir venda vinculada à NFC-e?", true));
    if (excluir) excluir = PodeExcluirVenda();
    return excluir ? TVinculoVendaPDV::Excluir : TVinculoVendaPDV::Desvincular;
}

void TDMNotasFiscais::AplicarVinculoVendaPDV(TVinculoVendaPDV Acao, db::TIBTransaction& tr) {
    if (Acao == TVinculoVendaPDV::Nenhum) return;
    const int id = GetIDNotaFiscal();
    // The caller may pass a transaction that is already running or one not yet started. The commit
    // stays with the caller in both cases.
    tr.EnsureStarted();
    if (Acao == TVinculoVendaPDV::Excluir) {
        const int venda = VendaDaNota();
        // With no linked sale there is nothing to delete, and the method returns normally.
        if (venda > 0)
            ExcluirVendaGravada(*this, tr, venda, "Exclusão automática pelo sistema: Cancelamento da NFCe vinculada");
        return;
    }
    db::TIBSQL q(FBancoDados, &tr);
    // Unlinking here means changing EMITIUCUPOM from "X" to "N"; a sale with any other value is
    // left as it is. The row in VENDAS_NOTASFISCAIS is not removed. The subquery must yield at
    // most one sale, as Firebird raises an error on more.
    q.SQL().SetText("update VENDAS set EMITIUCUPOM = :NEW_EMITIUCUPOM where NUMERO = (select NUMERO from "
                    "VENDAS_NOTASFISCAIS where ID_NOTAFISCAL = :ID_NOTAFISCAL) and EMITIUCUPOM = "
                    ":OLD_EMITIUCUPOM");
    q.ParamByName("NEW_EMITIUCUPOM")->SetAsString("N");
    q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
    q.ParamByName("OLD_EMITIUCUPOM")->SetAsString("X");
    q.ExecQuery();
    q.Close();
}

std::string TDMNotasFiscais::TextoErroVinculo(const std::exception& Erro) { return TextoLogErro(Erro); }

bool TDMNotasFiscais::RecusaDoErro(const std::exception& Erro) {
    // The cast yields null for an exception that did not come from the database, and the answer is
    // then false.
    const auto* banco = dynamic_cast<const db::EIBError*>(&Erro);
    return banco && RecusaDoBanco(*banco).has_value();
}

// Tells the user and logs, without throwing. Model, series and number come from the current row,
// so the cursor must still be on the note concerned.
void TDMNotasFiscais::InformarErroVinculoVendaPDV(const std::string& Erro, bool Recusa) {
    TDataSet& N = TabelaPrincipal;
    // A rule the database refuses (the sale's day closed) is logged as a
    // refusal, not as an error.
    quarv::GravarLog(rtl::Format("%sRemoverVinculoVendaPDV [%s-%s-%s]: %s",
                                 {std::string(Recusa ? "[A] " : ""), N.FieldByName("MODELO")->AsString(),
                                  N.FieldByName("SERIE")->AsString(), N.FieldByName("NUMERO")->AsString(), Erro}));
    ui::MessageDlg(std::string("Ocorreu um erro ao atualizar a venda vinculada à NFC-e\r\n\r\nMensagem: ") + Erro,
                   ui::mtError, ui::mbOK);
}

// Joins decision and writing for a caller that has no transaction of its own. Errors end here in a
// log line and a message, so the caller sees no exception and cannot learn from this call that the
// sale was left unchanged.
void TDMNotasFiscais::RemoverVinculoVendaPDV() {
    db::TIBTransaction tr(FBancoDados);
    try {
        // Decided before the guard starts its work on tr, so no write transaction is held open
        // while a dialog waits for the user.
        const TVinculoVendaPDV acao = DecidirVinculoVendaPDV();
        if (acao == TVinculoVendaPDV::Nenhum) return;
        db::TTransactionGuard guarda(tr);
        AplicarVinculoVendaPDV(acao, tr);
        guarda.Commit();
        FSupervisor = 0;
    } catch (const std::exception& e) {
        // The approval is dropped on failure as well, or it would carry over to the next note.
        FSupervisor = 0;
        InformarErroVinculoVendaPDV(TextoErroVinculo(e), RecusaDoErro(e));
    }
}

// ---- Offline NFC-e --------------------------------------------------------------------------

void TDMNotasFiscais::PrepararEdicaoNFCeOffline() {
    // Acts only on a note already in edit that may be edited. The stored XML no longer matches a
    // note about to change, so it is cleared; if the row has no file name either, AntesGravar then
    // deletes it and clears REPOSITORIO_ID.
    if (!db::InEditModes(TabelaPrincipal.State()) || !PermitirEdicao()) return;
    prepararRepositorio();
    dstRepositorioXML.FieldByName("ARQUIVO_XML")->Clear();
    dstRepositorioXML.Post();
}

void TDMNotasFiscais::AvisarEdicaoNFCeOffline() {
    // Without a stored XML no document was issued that the consumer could hold, so there is
    // neither a warning nor anything to clear.
    if (GetXMLNota().empty()) return;
    ui::MessageDlg("ATENÇÃO!\r\n\r\nVocê está alterando uma NFC-e emitida em contingência off-line. Caso a NFC-e já "
                   "tenha sido entregue ao consumidor, apenas as informações que estão causando a rejeição podem ser "
                   "corrigidas\r\n\r\nEm caso de dúvidas, clique no botão \"Desistir\" a seguir.",
                   ui::mtWarning, ui::mbOK);
    prepararRepositorio();
    dstRepositorioXML.FieldByName("ARQUIVO_XML")->Clear();
    dstRepositorioXML.Post();
}

// ---- Correction letters ----------------------------------------------------------------------

namespace {

// The letter in the dialog: OK saves it, any other close gives it up; the
// letter's number, or 0 when nothing was kept.
int editarCarta(TDMCartaCorrecao& dm) {
    // The form is created through ui::New and must be released on both paths. The data module
    // belongs to the caller and outlives the dialog.
    auto* dlg = ui::New<TdlgCartaCorrecao>(nullptr);
    dlg->SetDataModule(&dm);
    int numero = 0;
    try {
        // Gravar is tried only after OK. If it reports failure, the letter is given up just as if
        // the dialog had been cancelled, and 0 is returned. The number is read after the save.
        if (dlg->ShowModal() == ui::mrOk && dm.Gravar()) numero = dm.TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
        else dm.Desistir();
    } catch (...) {
        ui::Free(dlg);
        throw;
    }
    ui::Free(dlg);
    return numero;
}

}  // namespace

// The new letter lives in a data module of its own, so dstCC must be queried again to show it.
// With 0 returned nothing was kept, and no row is searched for.
void TDMNotasFiscais::NovaCartaCorrecao() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    auto* dm = ui::New<TDMCartaCorrecao>(nullptr, FBancoDados, true);
    std::unique_ptr<TDMCartaCorrecao, void (*)(TDMCartaCorrecao*)> guarda(dm, [](TDMCartaCorrecao* m) { ui::Free(m); });
    // The note is set before Novo, so the new letter is created for it.
    dm->SetNotaFiscal(GetIDNotaFiscal());
    dm->Novo();
    const int numero = editarCarta(*dm);
    reabrirCartas();
    if (numero > 0) dstCC.Locate("NUMERO", rtl::Variant(numero));
}

void TDMNotasFiscais::AlterarCartaCorrecao() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || db::InEditModes(TabelaPrincipal.State())) return;
    // A letter with a protocol is registered at the authority and can no longer be altered, so the
    // method leaves without a message.
    if (!dstCC.Active() || dstCC.IsEmpty() || !vazio(dstCC, "PROTOCOLO_AUTORIZACAO")) return;
    const int numero = dstCC.FieldByName("NUMERO")->AsInteger();
    auto* dm = ui::New<TDMCartaCorrecao>(nullptr, FBancoDados, true);
    std::unique_ptr<TDMCartaCorrecao, void (*)(TDMCartaCorrecao*)> guarda(dm, [](TDMCartaCorrecao* m) { ui::Free(m); });
    dm->SetNotaFiscal(GetIDNotaFiscal());
    // The letter is loaded again by note and number in the separate data module. If it is no
    // longer there, the method returns without opening the dialog.
    if (!dm->LocalizarVarios({{"ID_NOTAFISCAL", std::to_string(GetIDNotaFiscal())}, {"NUMERO", std::to_string(numero)}}))
        return;
    dm->Alterar();
    // The result is not needed: saved or given up, the letter keeps its number, and that is the
    // row searched for below.
    editarCarta(*dm);
    reabrirCartas();
    dstCC.Locate("NUMERO", rtl::Variant(numero));
}

// ---- Renumbering the items ---------------------------------------------------------------

void TDMNotasFiscais::RenumerarItens() {
    db::TIBDataSet& I = TabelaDetalhe;
    if (!I.Active() || I.IsEmpty()) return;
    // Already 1, 2, 3... in row order: nothing to walk.
    bool emOrdem = true;
    {
        // The inner block ends the disabling of controls before the renumbering starts. The
        // bookmark puts the user back on the same item, as this pass is only a check.
        TSemControlesGravacao desabilitados(I);
        const db::TBookmark atual = I.GetBookmark();
        int n = 0;
        // Compares each item with its position and stops at the first difference: for 1, 2, 4 the
        // third comparison, 4 with 3, ends the walk.
        for (I.First(); !I.Eof() && emOrdem; I.Next()) emOrdem = I.FieldByName("ITEM")->AsInteger() == ++n;
        if (atual && I.BookmarkValid(atual)) I.GotoBookmark(atual);
    }
    if (emOrdem) return;
    // Marks the module as renumbering for as long as the object exists, and clears the mark even
    // if the pass throws.
    struct TMarca {
        bool& f;
        explicit TMarca(bool& x) : f(x) { f = true; }
        ~TMarca() { f = false; }
    } renumerando(FRenumerandoItens);
    int n = 0;
    // Each item's side rows go with it (the per-item sets are written after
    // the items and find their rows at the new numbers).
    passagemItens(
        [&] {
            // The old number is read before the field changes, because moverLinhasItem needs both
            // to find the side rows and move them.
            const int antes = I.FieldByName("ITEM")->AsInteger();
            // The counter advances on each item, also on those left alone. Items 1, 3, 4 become 1,
            // 2, 3: the first stays, 3 moves to 2, and 4 then takes the 3 that has just become
            // free.
            if (antes == ++n) return;
            I.FieldByName("ITEM")->SetAsInteger(n);
            moverLinhasItem(antes, n);
        },
        true, true);
}

}  // namespace quarv
