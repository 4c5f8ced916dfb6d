/*
 * Keeps XML documents as blobs in one table and gives them back as text, and puts an XML
 * declaration on those that lack one. Writing uses the caller's transaction and returns the row's
 * key, by which the document is read later. Reading runs on a separate transaction, so it does not
 * see a row the writer has yet to commit.
 */
#include "business/invoices/issuing/RepositorioXMLDados.h"

#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Files.h"
#include "platform/xml/Xml.h"

namespace quarv {

int TDMRepositorioXML::GravarXML(const std::string& XML, db::TIBTransaction& Transacao) {
    db::TIBDatabase* bd = Transacao.DefaultDatabase();
    const int id = GenID("GEN_REPOSITORIO_XML_ID", 1, bd);
    db::TIBSQL q(bd, &Transacao);
    // The caller may pass a transaction that is not started yet; the insert below needs it active.
    Transacao.EnsureStarted();
    q.SQL().SetText(
        "insert into REPOSITORIO_XML (ID, NOME_ARQUIVO, TIPO_ARMAZENAMENTO, TIPO_SCHEMA, ARQUIVO_XML, CRC) "
        "values (:ID, :NOME_ARQUIVO, :TIPO_ARMAZENAMENTO, :TIPO_SCHEMA, :ARQUIVO_XML, :CRC)");
    q.ParamByName("ID")->SetAsInteger(id);
    q.ParamByName("NOME_ARQUIVO")->Clear();
    q.ParamByName("TIPO_ARMAZENAMENTO")->SetAsInteger(0);
    q.ParamByName("TIPO_SCHEMA")->Clear();
    q.ParamByName("ARQUIVO_XML")->SetAsBlob(XML);
    q.ParamByName("CRC")->Clear();
    q.ExecQuery();
    q.Close();
    return id;
}

std::string TDMRepositorioXML::LerXML(int ID, db::TIBDatabase* BancoDados) {
    return NaTransacaoPropria(BancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select ARQUIVO_XML from REPOSITORIO_XML where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(ID);
        q.ExecQuery();
        // Eof is tested first, so the field is touched only when a row came back.
        return q.Eof() || q.Fields(0)->IsNull() ? std::string() : xml::TextoXmlEmUtf8(q.Fields(0)->AsString());
    });
}

std::string TDMRepositorioXML::CarregarArquivoXML(const std::string& Arquivo) {
    return ComDeclaracaoXML(rtl::ReadFileBytes(Arquivo));
}

std::string TDMRepositorioXML::ComDeclaracaoXML(std::string texto) {
    const size_t inicio = texto.find("<?");
    // The end mark is sought after the opening one, and an unclosed "<?" counts as no instruction.
    if (inicio == std::string::npos || texto.find("?>", inicio + 2) == std::string::npos)
        texto.insert(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    return texto;
}

}  // namespace quarv
