#pragma once
// The plain path of signing and validating a fiscal document, for the
// benchmarks to compare with: libxml2 parses the written text, canonicalises
// the signed group with its own C14N, OpenSSL signs the SignedInfo
// (RSA-SHA1, as the authorities ask), the Signature goes into the tree and
// xmlSchemaValidateDoc validates it against the schema compiled once.
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>

#include <string>

#include "platform/rtl/Codec.h"

namespace bench {

class TCaminhoSimples {
public:
    // Grupo: the signed element ("infNFe", "infCte"); the key in PEM and the
    // certificate in Base64 (DER).
    TCaminhoSimples(const std::string& Schema, std::string Grupo, const std::string& ChavePem,
                    std::string CertificadoBase64)
        : grupo_(std::move(Grupo)), certificado_(std::move(CertificadoBase64)) {
        BIO* b = BIO_new_mem_buf(ChavePem.data(), static_cast<int>(ChavePem.size()));
        chave_ = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(Schema.c_str());
        schema_ = xmlSchemaParse(pc);
        xmlSchemaFreeParserCtxt(pc);
        valida_ = xmlSchemaNewValidCtxt(schema_);
    }
    ~TCaminhoSimples() {
        xmlSchemaFreeValidCtxt(valida_);
        xmlSchemaFree(schema_);
        EVP_PKEY_free(chave_);
    }
    TCaminhoSimples(const TCaminhoSimples&) = delete;
    TCaminhoSimples& operator=(const TCaminhoSimples&) = delete;

    // Signs the group of Id and validates the result; false when invalid.
    bool Emitir(const std::string& texto, const std::string& id) {
        xmlDocPtr doc = xmlReadMemory(texto.data(), static_cast<int>(texto.size()), nullptr, nullptr, XML_PARSE_NONET);
        xmlNodePtr raiz = xmlDocGetRootElement(doc);
        xmlNodePtr inf = Filho(raiz, grupo_.c_str());
        xmlOutputBufferPtr saida = xmlAllocOutputBuffer(nullptr);
        xmlC14NExecute(doc, Dentro, inf, XML_C14N_1_0, nullptr, 0, saida);
        unsigned char dig[SHA_DIGEST_LENGTH];
        SHA1(xmlOutputBufferGetContent(saida), xmlOutputBufferGetSize(saida), dig);
        xmlOutputBufferClose(saida);
        const std::string digest = rtl::Base64Encode(std::string_view(reinterpret_cast<char*>(dig), sizeof dig));
        const std::string signedInfo =
            "<SignedInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><CanonicalizationMethod "
            "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></CanonicalizationMethod><SignatureMethod "
            "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"></SignatureMethod><Reference URI=\"#" + id +
            "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\">"
            "</Transform><Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform>"
            "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod>"
            "<DigestValue>" + digest + "</DigestValue></Reference></SignedInfo>";
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        size_t tam = 0;
        EVP_DigestSignInit(md, nullptr, EVP_sha1(), nullptr, chave_);
        EVP_DigestSign(md, nullptr, &tam, reinterpret_cast<const unsigned char*>(signedInfo.data()), signedInfo.size());
        std::string assinatura(tam, '\0');
        EVP_DigestSign(md, reinterpret_cast<unsigned char*>(assinatura.data()), &tam,
                       reinterpret_cast<const unsigned char*>(signedInfo.data()), signedInfo.size());
        EVP_MD_CTX_free(md);
        const std::string sig = "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" +
                                signedInfo.substr(signedInfo.find('>') + 1, std::string::npos)
                                    .insert(0, "<SignedInfo>") +
                                "<SignatureValue>" + rtl::Base64Encode(assinatura) + "</SignatureValue><KeyInfo>"
                                "<X509Data><X509Certificate>" + certificado_ +
                                "</X509Certificate></X509Data></KeyInfo></Signature>";
        xmlNodePtr lista = nullptr;
        xmlParseInNodeContext(raiz, sig.data(), static_cast<int>(sig.size()), 0, &lista);
        if (lista) xmlAddChild(raiz, lista);
        const bool ok = xmlSchemaValidateDoc(valida_, doc) == 0;
        xmlFreeDoc(doc);
        return ok;
    }

private:
    // The nodes of the group's subtree (and its attributes and namespaces).
    static int Dentro(void* alvo, xmlNodePtr node, xmlNodePtr parent) {
        xmlNodePtr n = node;
        if (n && n->type == XML_NAMESPACE_DECL) n = parent;
        if (n && n->type == XML_ATTRIBUTE_NODE) n = n->parent;
        for (; n; n = n->parent)
            if (n == alvo) return 1;
        return 0;
    }
    static xmlNodePtr Filho(xmlNodePtr pai, const char* nome) {
        for (xmlNodePtr c = pai ? pai->children : nullptr; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST nome) == 0) return c;
        return nullptr;
    }

    std::string grupo_, certificado_;
    EVP_PKEY* chave_ = nullptr;
    xmlSchemaPtr schema_ = nullptr;
    xmlSchemaValidCtxtPtr valida_ = nullptr;
};

}  // namespace bench
