# Writes the viewer's page with its scripts in it: each <script src="NAME"></script> of the page
# becomes <script>the text of NAME</script>, NAME read from SCRIPTS_DIR. One file to fetch, where
# scripts of their own would cost a slow link a second round trip before the first frame.
# Usage: cmake -DPAGE=in.html -DSCRIPTS_DIR=dir -DOUTPUT=out.html -P page_with_scripts.cmake
file(READ ${PAGE} page)
string(REGEX MATCHALL "<script src=\"[^\"]*\"></script>" tags "${page}")
foreach(tag IN LISTS tags)
  string(REGEX REPLACE "<script src=\"([^\"]*)\"></script>" "\\1" name "${tag}")
  file(READ ${SCRIPTS_DIR}/${name} script)
  # Either would end the script early, or start an HTML comment that swallows the rest; HTML
  # reads tag names in any case.
  string(TOLOWER "${script}" lower)
  if(lower MATCHES "</script|<!--")
    message(FATAL_ERROR "${name} holds </script or <!--, which cannot stand inside the page")
  endif()
  string(REPLACE "${tag}" "<script>\n${script}</script>" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
