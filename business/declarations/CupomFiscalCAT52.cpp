// The coupon register's import of the printers' CAT 52 files.
#include "business/declarations/CupomFiscalDados.h"
#include "business/declarations/ImportacaoCAT52.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TDataSet;
using rtl::Currency;

namespace {

Currency MoedaCAT52(double v) { return Currency::FromDouble(v); }

// The coupon of a printer with that COO; 0 when there is none.
int IdCupomCAT52(db::TIBDatabase* BD, int ImpFiscal, int COO) {
    int id = 0;
    ConsultarLinhas(
        "select ID_CUPOMFISCAL from CUPOM_FISCAL where IMPFISCAL_ID = :ECF and COO = :COO",
        [&](db::TIBSQL& q) {
            q.ParamByName("ECF")->SetAsInteger(ImpFiscal);
            q.ParamByName("COO")->SetAsInteger(COO);
        },
        [&](db::TIBSQL& q) {
            // Without an "order by", two coupons with the same COO on one printer give whichever
            // row comes first; later rows are ignored.
            if (id == 0) id = q.Fields(0)->AsInteger();
        },
        BD);
    return id;
}

}  // namespace

// Walks the file line by line and keeps two things between lines: the printer of the last E01 and
// the day of the last E12. Coupon (E14) and item (E15) lines depend on them, so the lines must be
// taken in file order.
void TDMCupomFiscal::ImportarCAT52(const std::string& NomeArquivo) {
    // The import opens, edits and saves records in the same two tables the window edits, so it
    // does nothing while a record is being edited.
    if (EmEdicao()) return;
    const std::vector<cat52::TLinha> linhas = cat52::LerArquivo(NomeArquivo);
    TParametros parametros(FBancoDados);
    cat52::VerificarArquivo(
        linhas, [this](const std::string& serie) { return LocalizarECFPorSerie(serie); }, parametros.GetCNPJCPF(),
        "CNPJ '%s' não corresponde com empresa atual", true);

    TDataSet& t = TabelaPrincipal;
    TDataSet& d = TabelaDetalhe;
    const bool cupomDesabilitado = t.ControlsDisabled(), itemDesabilitado = d.ControlsDisabled();
    t.DisableControls();
    d.DisableControls();
    // The checks made for typing stay off: the file holds what the printer
    // recorded.
    struct TRestaurar {
        TDMCupomFiscal& dm;
        bool cupom, item;
        db::TDataSetNotifyEvent antesCupom, antesItem;
        db::TFieldNotifyEvent validarDocumento;
        ~TRestaurar() {
            dm.TabelaPrincipal.BeforePost = antesCupom;
            dm.TabelaDetalhe.BeforePost = antesItem;
            dm.TabelaPrincipal.FieldByName("CPFCNPJ_DESTINATARIO")->OnValidate = validarDocumento;
            dm.FImportando = false;
            if (!item) dm.TabelaDetalhe.EnableControls();
            if (!cupom) dm.TabelaPrincipal.EnableControls();
        }
    } restaurar{*this, cupomDesabilitado, itemDesabilitado, t.BeforePost, d.BeforePost,
                t.FieldByName("CPFCNPJ_DESTINATARIO")->OnValidate};
    // The guard has already copied the three handlers, so an exception from here on still puts
    // them back. With this one active, a coupon of zero total would get SITUACAO 1 whatever the
    // file says.
    t.BeforePost = nullptr;
    d.BeforePost = nullptr;
    t.FieldByName("CPFCNPJ_DESTINATARIO")->OnValidate = nullptr;
    // With the flag on, an unknown product raises no error, quantity times price does not replace
    // the total of the file, and posted items are not added to the coupon one by one.
    FImportando = true;
    const bool excluir = LerConfiguracaoInt("cupomfiscal.excluir_cupons_ao_importar_cat52", 0, true, FBancoDados) == 1;

    int ecf = 0;
    rtl::TDateTime dataZ = 0, anterior = 0;
    for (const cat52::TLinha& l : linhas) {
        const std::string tipo = l.Tipo();
        if (tipo == "E01") {
            ecf = LocalizarECFPorSerie(l.Texto8(4, 23));
        } else if (tipo == "E12") {
            dataZ = l.Data(65);
            // Runs before the day's coupon lines are read. A second E12 with the same date deletes
            // nothing, or it would remove coupons just imported.
            if (dataZ != 0 && dataZ != anterior && excluir) ExcluirCuponsDia(ecf, dataZ);
            // A day is apportioned only when the next E12 arrives, because the shares need the
            // day's items stored. With days 1 and 2 in the file, day 1 is done here and day 2
            // after the loop.
            if (anterior != 0) RatearCuponsPeriodo(ecf, anterior, anterior);
            anterior = dataZ;
        } else if (tipo == "E14") {
            importarCupomCAT52(l, ecf, dataZ);
        } else if (tipo == "E15") {
            importarItemCAT52(l, ecf);
        }
    }
    if (dataZ != 0) RatearCuponsPeriodo(ecf, dataZ, dataZ);
}

void TDMCupomFiscal::importarCupomCAT52(const cat52::TLinha& l, int ImpFiscal, rtl::TDateTime Data) {
    const int coo = l.Inteiro(53, 58);
    // A COO already stored for this printer is edited in place, so importing the same file twice
    // does not duplicate its coupons.
    if (const int id = IdCupomCAT52(FBancoDados, ImpFiscal, coo); id != 0 && Localizar("ID_CUPOMFISCAL", std::to_string(id)))
        Alterar();
    else
        Novo();
    TDataSet& t = TabelaPrincipal;
    // The validation of this field looks the printer up and throws when IMPFISCAIS has no such
    // row.
    t.FieldByName("IMPFISCAL_ID")->SetAsInteger(ImpFiscal);
    t.FieldByName("MF_ADICIONAL")->SetAsString(rtl::Trim(l.Campo(24, 24)));
    t.FieldByName("NUM_USUARIO")->SetAsInteger(l.Inteiro(45, 46));
    t.FieldByName("DATA_MOVIMENTO")->SetAsDateTime(Data);
    t.FieldByName("DATAHORA_EMISSAO")->SetAsDateTime(Data);
    t.FieldByName("COO")->SetAsInteger(coo);
    t.FieldByName("CCF")->SetAsInteger(l.Inteiro(47, 52));
    const std::string cancelado = l.Campo(123, 123);
    // Another character leaves SITUACAO as it was: 0 on a new coupon, the stored value on an
    // existing one.
    if (cancelado == "S" || cancelado == "N") t.FieldByName("SITUACAO")->SetAsInteger(cancelado == "S" ? 1 : 0);
    const std::string documento = cat52::NormalizarCPFCNPJ(l.Campo(178, 191));
    if (documento.empty()) t.FieldByName("CPFCNPJ_DESTINATARIO")->Clear();
    else t.FieldByName("CPFCNPJ_DESTINATARIO")->SetAsString(documento);
    t.FieldByName("NOME_DESTINATARIO")->SetAsString(l.Texto8(138, 177));
    const Currency total = MoedaCAT52(l.Numero(67, 80, 2));
    t.FieldByName("VALOR_TOTAL")->SetAsCurrency(total);
    // A percentage carries two decimals as the amounts do (1000 is 10%).
    const std::string tipoDesconto = l.Campo(94, 94);
    // "V" is an amount and "P" a percentage of the total: 1000 on a total of 50.00 gives 5.00.
    // Another letter leaves the stored discount alone.
    if (tipoDesconto == "V")
        t.FieldByName("VALOR_DESCONTO")->SetAsCurrency(MoedaCAT52(l.Numero(81, 93, 2)));
    else if (tipoDesconto == "P")
        t.FieldByName("VALOR_DESCONTO")->SetAsCurrency(ArredondarCentavosCupom(total.ToDouble() * l.Numero(81, 93, 2) / 100));
    const std::string tipoAcrescimo = l.Campo(108, 108);
    if (tipoAcrescimo == "V") {
        t.FieldByName("VALOR_ACRESCIMO")->SetAsCurrency(MoedaCAT52(l.Numero(95, 107, 2)));
    } else if (tipoAcrescimo == "P") {
        // The percentage applies to the total less the discount, so the discount must be set
        // first: 100.00 less 10.00 at 10% gives 9.00.
        const double base = (total - t.FieldByName("VALOR_DESCONTO")->AsCurrency()).ToDouble();
        t.FieldByName("VALOR_ACRESCIMO")->SetAsCurrency(ArredondarCentavosCupom(base * l.Numero(95, 107, 2) / 100));
    }
    if (!Gravar()) throw rtl::Exception(rtl::Format("Não foi possível gravar o cupom fiscal COO %d", {coo}));
}

// Finds the coupon through the COO on the item's line, so the E14 must have been saved before. An
// item whose coupon is not found is skipped silently.
void TDMCupomFiscal::importarItemCAT52(const cat52::TLinha& l, int ImpFiscal) {
    const int id = IdCupomCAT52(FBancoDados, ImpFiscal, l.Inteiro(47, 52));
    if (id == 0 || !Localizar("ID_CUPOMFISCAL", std::to_string(id))) return;
    Alterar();
    TDataSet& d = TabelaDetalhe;
    const int numero = l.Inteiro(59, 61);
    bool achou = false;
    for (d.First(); !d.Eof(); d.Next())
        if (d.FieldByName("ITEM")->AsInteger() == numero) {
            achou = true;
            break;
        }
    const bool cancelado = l.Campo(231, 231) == "S";
    if (cancelado) {
        // A cancelled item is removed or not added at all; CANCELADO is not used here.
        if (achou) d.Delete();
    } else {
        if (achou) d.Edit();
        else d.Append();
        const std::string codigo = l.Texto8(62, 75);
        d.FieldByName("ITEM")->SetAsInteger(numero);
        // The code goes before the other product fields: its validation fills description, unit,
        // price and taxation from the product, and the assignments below then put the values of
        // the file over them.
        d.FieldByName("COD_ITEM")->SetAsString(codigo);
        d.FieldByName("DESCRICAO")->SetAsString(l.Texto8(76, 175));
        // The line itself says how many decimals the quantity has: 1500 with 3 is 1.5. The unit
        // price works the same way.
        d.FieldByName("QUANTIDADE")->SetAsFloat(l.Numero(176, 182, l.Inteiro(266, 266)));
        d.FieldByName("UNIDADE")->SetAsString(l.Texto8(183, 185));
        d.FieldByName("VALOR_UNITARIO")->SetAsFloat(l.Numero(186, 193, l.Inteiro(267, 267)));
        const Currency desconto = MoedaCAT52(l.Numero(194, 201, 2)), acrescimo = MoedaCAT52(l.Numero(202, 209, 2));
        d.FieldByName("VALOR_DESCONTO")->SetAsCurrency(desconto);
        d.FieldByName("VALOR_ACRESCIMO")->SetAsCurrency(acrescimo);
        // The file gives the net amount while the field holds the gross one: 9.50 with a discount
        // of 1.00 and a surcharge of 0.50 is stored as 10.00, from which liquidoItem gets 9.50
        // again.
        d.FieldByName("VALOR_TOTAL")->SetAsCurrency(MoedaCAT52(l.Numero(210, 223, 2)) + desconto - acrescimo);
        const std::string totalizador = cat52::NormalizarTotalizador(l.Campo(224, 230));
        d.FieldByName("CODIGO_TOTALIZADOR")->SetAsString(totalizador);

        // The CFOP of the product's type: fuels by their own rule, other
        // products by the settings.
        const int tipo = TipoProdutoItem(codigo);
        int normal, st;
        if (ProdutoEspecificoItem(codigo) == 6) {
            normal = tipo == 0 || tipo == 9 ? 5656 : (tipo >= 1 && tipo <= 10) ? 5653 : 5949;
            st = normal;
        } else {
            normal = CFOPNormalTipo(tipo);
            st = CFOPSubstituicaoTipo(tipo);
        }
        const char letra = totalizador.empty() ? ' ' : totalizador[0];
        auto tributar = [&](const char* cst, int cfop) {
            // The CST goes first because its OnChange picks a CFOP by itself; the CFOP written
            // next is the one that stays.
            d.FieldByName("ICMS_CST")->SetAsString(cst);
            d.FieldByName("CFOP")->SetAsInteger(cfop);
        };
        switch (letra) {
            case 'T':
                tributar("000", normal);
                // The four digits after the letter are the rate with two decimals: "T1800" gives
                // 18.
                d.FieldByName("ICMS")->SetAsFloat(ConverterTextoValor(rtl::Copy(totalizador, 2, 4)) / 100);
                break;
            case 'S':
                d.FieldByName("ICMS_CST")->Clear();
                d.FieldByName("CFOP")->SetAsInteger(TParametros(FBancoDados).GetCFOPServicos());
                d.FieldByName("ICMS")->Clear();
                break;
            case 'F':
                tributar("060", st);
                d.FieldByName("ICMS")->Clear();
                break;
            case 'I':
                tributar("040", normal);
                d.FieldByName("ICMS")->Clear();
                break;
            case 'N':
                tributar("041", normal);
                d.FieldByName("ICMS")->Clear();
                break;
            default:
                // With no known letter the taxation found by the product's validation stays.
                break;
        }
        d.Post();
    }
    if (!Gravar()) throw rtl::Exception(rtl::Format("Não foi possível gravar o cupom fiscal %d", {id}));
}

}  // namespace quarv
