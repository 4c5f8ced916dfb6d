// The Z-reduction register's import of the printers' CAT 52 files.
#include "business/declarations/ImportacaoCAT52.h"
#include "business/declarations/ReducaoZDados.h"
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

// The reduction of a printer with that CRZ: its day and grand total.
bool ReducaoCAT52PorCRZ(db::TIBDatabase* BD, int ImpFiscal, int CRZ, rtl::TDateTime* Data = nullptr,
                   Currency* GrandeTotal = nullptr) {
    // Stops at the first row: the callback may run for further rows, and these must not overwrite
    // the result. With no row the outputs keep their values, and with null pointers the call is a
    // plain existence test.
    bool achou = false;
    ConsultarLinhas(
        "select DATA, GRANDE_TOTAL from REDUCAOZ where IMPFISCAL_ID = :ECF and CRZ = :CRZ",
        [&](db::TIBSQL& q) {
            q.ParamByName("ECF")->SetAsInteger(ImpFiscal);
            q.ParamByName("CRZ")->SetAsInteger(CRZ);
        },
        [&](db::TIBSQL& q) {
            if (achou) return;
            achou = true;
            if (Data) *Data = q.Fields(0)->AsDateTime();
            if (GrandeTotal) *GrandeTotal = q.Fields(1)->AsCurrency();
        },
        BD);
    return achou;
}

bool LocalizarReducaoCAT52(TDMReducaoZ& DM, int ImpFiscal, int CRZ) {
    // The query runs first, so the data module is moved only when the reduction exists. On success
    // it stands on that reduction, ready to be altered.
    return ReducaoCAT52PorCRZ(DM.FBancoDados, ImpFiscal, CRZ) &&
           DM.LocalizarVarios({{"IMPFISCAL_ID", std::to_string(ImpFiscal)}, {"CRZ", std::to_string(CRZ)}});
}

}  // namespace

// Checks the whole file first, then walks its lines in order: E01 picks the printer, E12 writes a
// reduction and E13 writes one of its totals. The first Gravar that fails raises an exception and
// ends the walk.
void ImportarReducoesZCAT52(TDMReducaoZ& DM, const std::string& NomeArquivo) {
    // A record already being edited is left alone: the import would move the table away from it.
    // Nothing is read and no message is given.
    if (DM.EmEdicao()) return;
    db::TIBDatabase* bd = DM.FBancoDados;
    const std::vector<cat52::TLinha> linhas = cat52::LerArquivo(NomeArquivo);
    cat52::VerificarArquivo(
        linhas, [bd](const std::string& serie) { return cat52::LocalizarECFPorSerie(serie, bd); },
        TParametros(bd).GetCNPJCPF(), "CNPJ/CPF '%s' não corresponde com empresa atual", false,
        [&DM](const cat52::TLinha& l, int ecf) {
            // Each reduction's key (printer, day, CRZ) is checked here, ahead of the first write.
            if (l.Tipo() == "E12") DM.ValidarChave(ecf, l.Data(65), l.Inteiro(47, 52));
        });

    TDataSet& t = DM.TabelaPrincipal;
    TDataSet& d = DM.TabelaDetalhe;
    t.DisableControls();
    d.DisableControls();
    // The destructor turns the controls back on however the function ends, including by an
    // exception from the loop.
    struct TRestaurar {
        TDataSet &t, &d;
        ~TRestaurar() {
            d.EnableControls();
            t.EnableControls();
        }
    } restaurar{t, d};

    // Carried from an E01 line to the E12 and E13 lines after it, so the order of the lines
    // matters.
    int ecf = 0;
    for (const cat52::TLinha& l : linhas) {
        const std::string tipo = l.Tipo();
        if (tipo == "E01") {
            ecf = cat52::LocalizarECFPorSerie(l.Texto8(4, 23), bd);
        } else if (tipo == "E12") {
            const int crz = l.Inteiro(47, 52);
            // Importing the same file again alters the stored reduction instead of adding a second
            // one.
            if (LocalizarReducaoCAT52(DM, ecf, crz)) DM.Alterar();
            else DM.Novo();
            // The day first: the printer's check looks for another reduction
            // of the day written.
            t.FieldByName("DATA")->SetAsDateTime(l.Data(65));
            t.FieldByName("IMPFISCAL_ID")->SetAsInteger(ecf);
            t.FieldByName("COO")->SetAsInteger(l.Inteiro(53, 58));
            t.FieldByName("CRZ")->SetAsInteger(crz);
            t.FieldByName("CRO")->SetAsInteger(l.Inteiro(59, 64));
            const Currency venda = Currency::FromDouble(l.Numero(87, 100, 2));
            t.FieldByName("VENDA_BRUTA")->SetAsCurrency(venda);
            Currency anterior;
            // The grand total is the previous CRZ's total plus this day's sales: with 1000.00
            // stored for CRZ 11 and sales of 25.47, CRZ 12 gets 1025.47. If CRZ 11 is not stored,
            // the field is left untouched.
            if (ReducaoCAT52PorCRZ(bd, ecf, crz - 1, nullptr, &anterior))
                t.FieldByName("GRANDE_TOTAL")->SetAsCurrency(anterior + venda);
            rtl::TDateTime emissao = 0, hora = 0;
            // An invalid date leaves the emission field as it was; a valid date with an invalid
            // time is stored as midnight of that day.
            if (rtl::TryEncodeDate(l.Inteiro(73, 76), l.Inteiro(77, 78), l.Inteiro(79, 80), emissao)) {
                if (rtl::TryEncodeTime(l.Inteiro(81, 82), l.Inteiro(83, 84), l.Inteiro(85, 86), 0, hora)) emissao += hora;
                t.FieldByName("DATAHORA_EMISSAO")->SetAsDateTime(emissao);
            }
            if (!DM.Gravar()) throw rtl::Exception(rtl::Format("Não foi possível gravar a redução Z (CRZ %d)", {crz}));
        } else if (tipo == "E13") {
            const int crz = l.Inteiro(47, 52);
            // A total whose reduction cannot be found is skipped without an error.
            if (!LocalizarReducaoCAT52(DM, ecf, crz)) continue;
            DM.Alterar();
            const std::string codigo = cat52::NormalizarTotalizador(l.Campo(53, 59));
            bool achou = false;
            // Looks for a row that already has this code, ignoring case and outer spaces, so a
            // repeated code replaces the value instead of adding a row.
            for (d.First(); !d.Eof(); d.Next())
                if (rtl::SameText(rtl::Trim(d.FieldByName("CODIGO_TOTALIZADOR")->AsString()), codigo)) {
                    achou = true;
                    break;
                }
            if (achou) d.Edit();
            else d.Append();
            d.FieldByName("CODIGO_TOTALIZADOR")->SetAsString(codigo);
            d.FieldByName("VALOR")->SetAsCurrency(Currency::FromDouble(l.Numero(60, 72, 2)));
            d.Post();
            // Each E13 line opens and saves its reduction anew: five totals mean five saves after
            // the one for the E12 line.
            if (!DM.Gravar()) throw rtl::Exception(rtl::Format("Não foi possível gravar a redução Z (CRZ %d)", {crz}));
        }
    }
}

}  // namespace quarv
