/*
 * Settles the random code behind a document's access key, saves event XML to disk and collects the
 * outside parties a document names: authorised readers, technical responsible and accountant. The
 * functions keep no state of their own between calls and work from the database handle they
 * receive. The NFE_CODIGO insert and the accountant's e-mail query run through NaTransacaoPropria,
 * apart from the caller's work, while the readers' accountant lookup goes through the cached query
 * helper.
 */
#include "business/invoices/issuing/DocumentosFiscais.h"

#include <algorithm>

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

namespace quarv {

// A code is drawn and a key built on each call, but they are stored only if the number has no row
// yet. On a second call the select yields nothing, and the first code and digit stay.
void GarantirCodigoChaveDFe(db::TIBDatabase* bd, const std::string& Modelo, const std::string& Serie, int Numero,
                            int cUF, rtl::TDateTime Emissao, const std::string& CNPJ, int TipoEmissao) {
    const int codigo = GerarCodigoAleatorio(Numero);
    // Series and model enter the key as numbers, and text that is not a number counts as 0. An
    // emission type below 1 is raised to 1.
    const std::string chave = MontarChaveAcesso(cUF, Emissao, CNPJ, rtl::StrToIntDef(rtl::Trim(Serie), 0), Numero,
                                                std::max(1, TipoEmissao), codigo,
                                                rtl::StrToIntDef(rtl::Trim(Modelo), 0));
    NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        // RDB$DATABASE has exactly one row in Firebird, so the select inserts one row or none.
        q.SQL().SetText(
            "insert into NFE_CODIGO (MODELO, SERIE, NUMERO, CODIGO, DV) select :MODELO, :SERIE, :NUMERO, :CODIGO, :DV "
            "from RDB$DATABASE where not exists (select 1 from NFE_CODIGO where MODELO = :MODELO and SERIE = :SERIE "
            "and NUMERO = :NUMERO)");
        q.ParamByName("MODELO")->SetAsString(Modelo);
        q.ParamByName("SERIE")->SetAsString(Serie);
        q.ParamByName("NUMERO")->SetAsInteger(Numero);
        q.ParamByName("CODIGO")->SetAsInteger(codigo);
        // The access key has 44 digits and its check digit is the last, at index 43.
        q.ParamByName("DV")->SetAsString(chave.substr(43, 1));
        q.ExecQuery();
        return 0;
    });
}

// Nome and Sufixo are joined with nothing between them, so Sufixo must bring its own separator and
// extension: "123" and "-evt.xml" give "123-evt.xml".
std::string GuardarXMLEventoDFe(std::string Pasta, const std::string& Nome, const std::string& Sufixo,
                                const std::string& XML) {
    if (Pasta.empty()) Pasta = PastaDados() + "Evento";
    Pasta = rtl::ToNativePath(Pasta);
    rtl::ForceDirectories(Pasta);
    const std::string arquivo = rtl::IncludeTrailingPathDelimiter(Pasta) + Nome + Sufixo;
    rtl::WriteFileBytes(arquivo, XML);
    return arquivo;
}

std::vector<std::string> AutorizadosDFe(db::TIBDatabase* bd, const std::string& Outros) {
    std::vector<std::string> documentos;
    std::string escritorio, contabilista;
    bool temContabilista = false;
    db::ConsultarCacheada(*bd,
                          "select first 1 C.CNPJ_ESCRITORIO, P.CPF_CNPJ from CONTABILISTA C left join PESSOAS P on "
                          "(P.CODIGO = C.CODIGO) where C.EMPRESA = 1",
                          nullptr, [&](db::TIBSQL& q) {
                              temContabilista = true;
                              escritorio = q.Fields(0)->AsString();
                              contabilista = q.Fields(1)->AsString();
                          });
    if (temContabilista) {
        if (LerConfiguracaoBool("parametros.contabilista.autorizar_cnpj_dfe", false, true, bd))
            documentos.push_back(rtl::SomenteNumeros(escritorio));
        if (LerConfiguracaoBool("parametros.contabilista.autorizar_cpf_dfe", false, true, bd))
            documentos.push_back(rtl::SomenteNumeros(contabilista));
    }
    std::string lista;
    LerConfiguracao("parametros.autorizados_dfe", "", true, lista, bd);
    // With an empty setting this leaves a leading ";", whose empty part the loop drops.
    if (!Outros.empty()) lista += ";" + Outros;
    size_t inicio = 0;
    while (inicio <= lista.size()) {
        // min turns "no more separators" into the end of the text. For "A;;B" the parts are "A",
        // an empty one that is skipped, and "B"; inicio then becomes 5, past the size of 4, and
        // the loop ends.
        const size_t fim = std::min(lista.find(';', inicio), lista.size());
        const std::string parte = rtl::Trim(lista.substr(inicio, fim - inicio));
        // A reader listed twice goes out once.
        const std::string documento = rtl::SomenteNumeros(parte);
        if (!parte.empty() && CPFCNPJValido(parte) &&
            std::find(documentos.begin(), documentos.end(), documento) == documentos.end())
            documentos.push_back(documento);
        inicio = fim + 1;
    }
    // The accountant's two numbers were added without a test for empty, so blanks are removed
    // here.
    documentos.erase(std::remove(documentos.begin(), documentos.end(), std::string()), documentos.end());
    return documentos;
}

TResponsavelTecnicoDFe ResponsavelTecnicoDFe(db::TIBDatabase* bd) {
    auto ler = [&](const char* chave) {
        std::string v;
        LerConfiguracao(chave, "", true, v, bd);
        return v;
    };
    // The values fill the struct by position: CNPJ, Contato, Email, Fone. Reordering its fields
    // would swap them without a compile error.
    return {rtl::SomenteNumeros(ler("nfe.responsavel_tecnico.cnpj")), ler("nfe.responsavel_tecnico.contato"),
            ler("nfe.responsavel_tecnico.email"), rtl::SomenteNumeros(ler("nfe.responsavel_tecnico.fone"))};
}

// When the setting is off, no query is run. With several accountants the lowest CODIGO wins, and
// one missing from PESSOAS is passed over by the join. The field is returned whole, so several
// addresses in it stay in one string.
std::string EmailContabilistaDFe(db::TIBDatabase* bd) {
    TParametros par(bd);
    if (!par.GetIncluirEmailContabilistaDFe()) return {};
    return NaTransacaoPropria(bd, [](db::TIBSQL& q) {
        q.SQL().SetText("select first 1 P.EMAIL from CONTABILISTA C join PESSOAS P on (P.CODIGO = C.CODIGO) "
                        "where C.EMPRESA = 1 order by C.CODIGO");
        q.ExecQuery();
        return q.Eof() ? std::string() : rtl::Trim(q.Fields(0)->AsString());
    });
}

}  // namespace quarv
