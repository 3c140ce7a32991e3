// A namespace-aware reading of XML, apart from the engines' own, for tests of what they write.
#pragma once

#include <string>
#include <vector>

namespace corvane::testing {

// The first fault a namespace-aware XML reader finds in the text (a prefix no declaration binds,
// text that is not well-formed), or "" when it reads the whole text.
std::string NamespaceFault(const std::string& xml);

// The namespaces of the elements of that local name in the text, each once, in the order they are
// first met ("" for no namespace); none when the text is no well-formed XML.
std::vector<std::string> NamespacesOf(const std::string& xml, const std::string& local_name);

// The faults NamespaceFault finds in the XML parts of a package (its .xml and .rels parts), each
// as the part's name, ": " and the fault; none when every part reads whole.
std::vector<std::string> PackageNamespaceFaults(const std::string& package);

}  // namespace corvane::testing
