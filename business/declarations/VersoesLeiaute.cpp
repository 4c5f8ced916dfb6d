/*
 * Finds the version code that a fiscal file must carry for its starting date, and lets the user
 * supply one that is not known. A setting for the year comes first, then the built-in tables; when
 * neither serves, EVersaoLeiaute carries the layout and year to the caller. ConferirVersaoLeiaute
 * catches it, asks for the code, has GravarVersaoLeiaute store it and looks it up again. Lookup
 * and storing meet in one configuration key, the layout's prefix followed by the year.
 */
#include "business/declarations/VersoesLeiaute.h"

#include "common/Parametro.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

// The versions of the practical guide of the EFD ICMS/IPI, one a year since
// 2008 but for 2012, which had two (the second from July).
constexpr TVersaoLeiaute versoesSPEDFiscal[] = {
    {2008, 1, "001"}, {2009, 1, "002"}, {2010, 1, "003"}, {2011, 1, "004"}, {2012, 1, "005"},
    {2012, 7, "006"}, {2013, 1, "007"}, {2014, 1, "008"}, {2015, 1, "009"}, {2016, 1, "010"},
    {2017, 1, "011"}, {2018, 1, "012"}, {2019, 1, "013"}, {2020, 1, "014"}, {2021, 1, "015"},
    {2022, 1, "016"}, {2023, 1, "017"}, {2024, 1, "018"}, {2025, 1, "019"}, {2026, 1, "020"},
};

// Of the EFD-Contribuições, the version its model writes, for every period
// until another is published (the periods of the earlier ones are given by
// their years' settings).
constexpr TVersaoLeiaute versoesEFDContribuicoes[] = {{0, 1, "006"}};

// Dropping the non-digits must change nothing: "020" passes, while "20" fails by length and "02a"
// by its letter.
bool Codigo(const std::string& s) {
    return s.size() == 3 && rtl::SomenteNumeros(s) == s;
}

}  // namespace

const TLeiauteVersionado& LeiauteSPEDFiscal() {
    // The 2026 must advance together with the table's last row. With a row for 2027 alone, that
    // year would still be refused; with the number alone, 2027 would be given "020".
    static const TLeiauteVersionado l{"SPED Fiscal (EFD ICMS/IPI)", "efd_icms_ipi.versao_leiaute.", versoesSPEDFiscal,
                                      2026};
    return l;
}

const TLeiauteVersionado& LeiauteEFDContribuicoes() {
    // Zero turns off the check on the last year, and the table's single row, year 0, serves any
    // later period.
    static const TLeiauteVersionado l{"EFD-Contribuições", "efd_contribuicoes.versao_leiaute.", versoesEFDContribuicoes,
                                      0};
    return l;
}

std::string VersaoLeiaute(const TLeiauteVersionado& Leiaute, rtl::TDateTime DataInicial, db::TIBDatabase* Banco) {
    int ano, mes, dia;
    rtl::DecodeDate(DataInicial, ano, mes, dia);
    const std::string chave = Leiaute.Configuracao + std::to_string(ano);
    std::string dado;
    LerConfiguracao(chave, "", false, dado, Banco);
    dado = rtl::Trim(dado);
    // The year's setting wins over the table even for a known year. A malformed one raises an
    // error instead of falling back to the table, so the mistake does not pass unnoticed.
    if (!dado.empty()) {
        if (!Codigo(dado))
            throw EVersaoLeiaute(rtl::Format("Código de versão do leiaute do %s inválido na configuração \"%s\": '%s' "
                                             "(são três dígitos, como \"020\")",
                                             {std::string(Leiaute.Nome), chave, dado}),
                                 Leiaute, ano);
        return dado;
    }
    // Months in one running count: June 2012 is 24150 and July 24151, so June gets "005" and July
    // "006". The loop keeps the last row that is not later, which requires the tables in ascending
    // order.
    const int periodo = ano * 12 + mes;
    const TVersaoLeiaute* versao = nullptr;
    for (const TVersaoLeiaute& v : Leiaute.Versoes)
        if (v.Ano * 12 + v.Mes <= periodo) versao = &v;
    // For 2027 the loop still finds "020", the last row; this flag keeps it from being used for a
    // year whose version is not known.
    const bool depois = Leiaute.UltimoAno > 0 && ano > Leiaute.UltimoAno;
    if (versao && !depois) return versao->Codigo;
    // The year's key waits for the administrator, empty.
    LerConfiguracao(chave, "", true, dado, Banco);
    const TVersaoLeiaute& ultima = Leiaute.Versoes.back();
    // Beyond the last year the message cites the last version; otherwise the period precedes the
    // table, as 2007 does, and it cites the first.
    const std::string conhecida =
        depois ? rtl::Format(" (a última conhecida é a %s, de %d)", {std::string(ultima.Codigo), Leiaute.UltimoAno})
               : rtl::Format(" (a primeira conhecida é a %s, de %.2d/%d)",
                             {std::string(Leiaute.Versoes.front().Codigo), Leiaute.Versoes.front().Mes,
                              Leiaute.Versoes.front().Ano});
    throw EVersaoLeiaute(rtl::Format(
        "Versão do leiaute do %s de %.2d/%d não conhecida por esta versão do QUARV%s.\r\r"
        "O administrador pode informar o código da versão publicada para %d na configuração \"%s\".",
        {std::string(Leiaute.Nome), mes, ano, conhecida, ano, chave}), Leiaute, ano);
}

void GravarVersaoLeiaute(const TLeiauteVersionado& Leiaute, int Ano, const std::string& Codigo_,
                         db::TIBDatabase* Banco) {
    const std::string codigo = rtl::Trim(Codigo_);
    // Same test as the lookup's, made before writing, so a code stored here is accepted when read
    // back. Spaces around it are already gone.
    if (!Codigo(codigo))
        throw rtl::Exception(rtl::Format("O código da versão do leiaute do %s de %d tem três dígitos, como \"020\": "
                                         "'%s' não é um código.",
                                         {std::string(Leiaute.Nome), Ano, codigo}));
    GravarConfiguracao(Leiaute.Configuracao + std::to_string(Ano), TipoConfigTexto, rtl::Variant(codigo), Banco);
}

// Returns true once the lookup succeeds and false if the user declines or cancels. A malformed
// setting and an unknown year both come here as EVersaoLeiaute; other exceptions from the lookup
// pass to the caller.
bool ConferirVersaoLeiaute(const TLeiauteVersionado& Leiaute, rtl::TDateTime DataInicial, db::TIBDatabase* Banco) {
    for (;;) {
        try {
            VersaoLeiaute(Leiaute, DataInicial, Banco);
            return true;
        } catch (const EVersaoLeiaute& e) {
            if (ui::MessageDlg(e.Message() + rtl::Format("\r\rDeseja informar agora o código da versão do leiaute de "
                                                         "%d?",
                                                         {e.Ano}),
                               ui::mtConfirmation, ui::mbYesNo, ui::mbYes) != ui::mrYes)
                return false;
            for (;;) {
                std::string codigo;
                if (!ui::InputQuery("Versão do leiaute",
                                    rtl::Format("Código da versão do leiaute do %s de %d (três dígitos):",
                                                {std::string(Leiaute.Nome), e.Ano}),
                                    codigo))
                    return false;
                try {
                    GravarVersaoLeiaute(Leiaute, e.Ano, codigo, Banco);
                    // Leaves the inner loop only; the outer one repeats the lookup, which now
                    // reads the stored code.
                    break;
                } catch (const rtl::Exception& x) {
                    // A refused code is shown and asked for again, starting from an empty box,
                    // until one is stored or the user cancels.
                    ui::MessageDlg(x.Message(), ui::mtError, ui::mbOK);
                }
            }
        }
    }
}

}  // namespace quarv
